// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendlines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The samples of one bucket worth drawing, by their index in the buffer.
class Bucket
{
public:
    void add(qsizetype index, qint32 value)
    {
        if (first_ < 0) {
            first_ = minIndex_ = maxIndex_ = index;
            min_ = max_ = value;
        } else if (value < min_) {
            minIndex_ = index;
            min_ = value;
        } else if (value > max_) {
            maxIndex_ = index;
            max_ = value;
        }
        last_ = index;
    }

    // Appends the kept samples to line, oldest first, and empties the bucket.
    void flushInto(QPolygonF &line, const TrendBuffer &buffer, int channel)
    {
        if (first_ < 0)
            return;
        std::array<qsizetype, 4> kept{first_, minIndex_, maxIndex_, last_};
        std::sort(kept.begin(), kept.end());
        const auto end = std::unique(kept.begin(), kept.end());
        for (auto it = kept.begin(); it != end; ++it) {
            const TrendEntry &entry = buffer.at(*it);
            line.append(QPointF(static_cast<qreal>(entry.msecs), entry.values[channel]));
        }
        first_ = -1;
    }

private:
    qsizetype first_ = -1, minIndex_ = -1, maxIndex_ = -1, last_ = -1;
    qint32 min_ = 0, max_ = 0;
};
} // namespace

QList<QPolygonF> trendLines(const TrendBuffer &buffer, int channel, qint64 from, qint64 to,
                            int buckets)
{
    QList<QPolygonF> lines;
    if (buffer.isEmpty() || to < from || buckets < 1)
        return lines;
    const qsizetype begin = std::max<qsizetype>(buffer.lowerBound(from) - 1, 0);
    const qsizetype end = std::min(buffer.lowerBound(to + 1) + 1, buffer.size());
    const double bucketsPerMs = double(buckets) / double(std::max<qint64>(to - from, 1));

    QPolygonF line;
    Bucket bucket;
    qint64 bucketNumber = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const TrendEntry &entry = buffer.at(i);
        if (entry.gap) {
            bucket.flushInto(line, buffer, channel);
            if (!line.isEmpty())
                lines.append(std::exchange(line, {}));
            continue;
        }
        // The samples outside the range fall into buckets of their own, -1 and `buckets`.
        const qint64 number = std::clamp<qint64>(
            qint64(std::floor(double(entry.msecs - from) * bucketsPerMs)), -1, buckets);
        if (number != bucketNumber) {
            bucket.flushInto(line, buffer, channel);
            bucketNumber = number;
        }
        bucket.add(i, entry.values[channel]);
    }
    bucket.flushInto(line, buffer, channel);
    if (!line.isEmpty())
        lines.append(line);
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
