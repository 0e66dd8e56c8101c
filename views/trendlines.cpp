// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendlines.h"

#include <algorithm>
#include <utility>

namespace {
// The samples of one channel in one bucket worth drawing, by their index in the buffer.
struct Bucket
{
    qsizetype first = -1, minIndex = -1, maxIndex = -1, last = -1;
    qint32 min = 0, max = 0;

    void add(qsizetype index, qint32 value)
    {
        if (first < 0) {
            first = minIndex = maxIndex = index;
            min = max = value;
        } else if (value < min) {
            minIndex = index;
            min = value;
        } else if (value > max) {
            maxIndex = index;
            max = value;
        }
        last = index;
    }

    // Appends the kept samples to line, oldest first, and empties the bucket.
    void flushInto(QPolygonF &line, const TrendBuffer &buffer, int channel)
    {
        if (first < 0)
            return;
        std::array<qsizetype, 4> kept{first, minIndex, maxIndex, last};
        std::sort(kept.begin(), kept.end());
        const auto end = std::unique(kept.begin(), kept.end());
        for (auto it = kept.begin(); it != end; ++it) {
            const TrendEntry &entry = buffer.at(*it);
            line.append(QPointF(double(entry.msecs), entry.values[std::size_t(channel)]));
        }
        first = -1;
    }
};
} // namespace

std::vector<QList<QPolygonF>> trendLines(const TrendBuffer &buffer,
                                         const std::vector<int> &channels, qint64 from, qint64 to,
                                         int columns)
{
    const std::size_t count = channels.size();
    std::vector<QList<QPolygonF>> lines(count);
    if (buffer.isEmpty() || to < from || columns < 1 || count == 0)
        return lines;
    const qsizetype begin = std::max<qsizetype>(buffer.lowerBound(from) - 1, 0);
    const qsizetype end = std::min(buffer.lowerBound(to + 1) + 1, buffer.size());
    const qint64 width = std::max<qint64>(to - from, 1);

    std::vector<QPolygonF> open(count);
    std::vector<Bucket> buckets(count);
    const auto flush = [&] {
        for (std::size_t k = 0; k < count; ++k)
            buckets[k].flushInto(open[k], buffer, channels[k]);
    };
    const auto breakLines = [&] {
        flush();
        for (std::size_t k = 0; k < count; ++k)
            if (!open[k].isEmpty())
                lines[k].append(std::exchange(open[k], {}));
    };
    // The samples outside the range fall into buckets of their own, -1 and `columns`.
    const auto columnOf = [&](qint64 msecs) -> qint64 {
        if (msecs < from)
            return -1;
        if (msecs > to)
            return columns;
        return std::min<qint64>((msecs - from) * columns / width, columns - 1);
    };

    qint64 column = std::numeric_limits<qint64>::min();
    for (qsizetype i = begin; i < end; ++i) {
        const TrendEntry &entry = buffer.at(i);
        if (entry.gap || !entry.joined) {
            breakLines();
            if (entry.gap)
                continue;
        }
        if (const qint64 c = columnOf(entry.msecs); c != column) {
            flush();
            column = c;
        }
        for (std::size_t k = 0; k < count; ++k)
            buckets[k].add(i, entry.values[std::size_t(channels[k])]);
    }
    breakLines();
    return lines;
}

QPolygonF toSteps(const QPolygonF &line)
{
    QPolygonF steps;
    steps.reserve(line.size() * 2);
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (i > 0)
            steps.append(QPointF(line[i].x(), line[i - 1].y()));
        steps.append(line[i]);
    }
    return steps;
}
