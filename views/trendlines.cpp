// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendlines.h"

#include <cmath>
#include <utility>

// An empty or reversed range counts as 1 ms and a count below 1 as one column, so columnMs stays
// above zero and can be divided by.
TrendGrid TrendGrid::spanning(qint64 from, qint64 to, int count)
{
    TrendGrid grid;
    grid.count = std::max(count, 1);
    grid.columnMs = double(std::max<qint64>(to - from, 1)) / grid.count;
    // Counted back from the column holding `to`: for 0..1000 ms in 100 columns the width is 10,
    // `to` falls in column 100 and first is 1, so times 0 to 9 lie just off the left edge.
    grid.first = grid.columnOf(to) - grid.count + 1;
    return grid;
}

// Rounds down rather than towards zero, so -5 ms at a width of 10 is in column -1, not 0.
qint64 TrendGrid::columnOf(qint64 msecs) const
{
    // The same division as position(), so that a sample's column and where it is drawn agree.
    return qint64(std::floor(double(msecs) / columnMs));
}

namespace {
// The first entry in column or after it.
qsizetype firstIndexFrom(const TrendBuffer &buffer, const TrendGrid &grid, qint64 column)
{
    // The binary search relies on the entries being in time order; it gives buffer.size() when
    // every entry lies before column.
    qsizetype low = 0, high = buffer.size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (grid.columnOf(buffer.at(middle).msecs) < column)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
} // namespace

TrendColumns::TrendColumns(std::vector<int> channels) : channels_(std::move(channels)) {}

void TrendColumns::update(const TrendBuffer &buffer, const TrendGrid &grid)
{
    // Pieces can be kept only if the new grid overlaps the old one without its first or last
    // column moving back, and next_ still points into the buffer or just past its end. Otherwise
    // entries not yet taken may have been overwritten. This must be compared before grid_ is
    // replaced.
    const bool keep = built_ && grid.columnMs == grid_.columnMs && grid.first >= grid_.first &&
                      grid.first <= grid_.last() && grid.last() >= grid_.last() &&
                      next_ >= buffer.firstNumber() && next_ <= buffer.nextNumber();
    grid_ = grid;
    if (keep) {
        while (!pieces_.empty() && (pieces_.front().column < grid_.first ||
                                    pieces_.front().lastNumber < buffer.firstNumber()))
            pieces_.pop_front();
        // Some of this piece's entries are gone, perhaps with its first, lowest or highest sample.
        // Having held 40 to 49 with the buffer now starting at 43, it must be summed up again from
        // 43.
        if (!pieces_.empty() && pieces_.front().firstNumber < buffer.firstNumber())
            retakeOldestColumn(buffer);
        takeNew(buffer);
    } else {
        rebuild(buffer);
    }
    // The neighbours outside the grid change as it moves, so they are looked up on each update.
    // When the oldest entry is already in the grid the index is -1, which gives none.
    before_ = lonePiece(buffer, firstIndexFrom(buffer, grid_, grid_.first) - 1);
    after_ = lonePiece(buffer, qsizetype(next_ - buffer.firstNumber()));
}

void TrendColumns::rebuild(const TrendBuffer &buffer)
{
    pieces_.clear();
    next_ = buffer.firstNumber() + firstIndexFrom(buffer, grid_, grid_.first);
    takeNew(buffer);
    built_ = true;
}

void TrendColumns::takeNew(const TrendBuffer &buffer)
{
    for (qsizetype i = qsizetype(next_ - buffer.firstNumber()); i < buffer.size(); ++i) {
        const TrendEntry &entry = buffer.at(i);
        const qint64 column = grid_.columnOf(entry.msecs);
        // Leaves next_ on this entry, so update() can use it as after_ and a later call takes it
        // once the grid reaches it.
        if (column > grid_.last())
            break;
        // Panned on by more than the new columns: what lies before them is not shown.
        if (column >= grid_.first)
            take(pieces_, entry, buffer.firstNumber() + i, column);
        next_ = buffer.firstNumber() + i + 1;
    }
}

void TrendColumns::retakeOldestColumn(const TrendBuffer &buffer)
{
    const qint64 column = pieces_.front().column;
    // A column holds several pieces when its samples are not all joined; they are all taken again
    // together.
    while (!pieces_.empty() && pieces_.front().column == column)
        pieces_.pop_front();
    // Stops short of the next kept piece, so that no entry is taken twice.
    const qint64 end = pieces_.empty() ? next_ : pieces_.front().firstNumber;
    std::deque<Piece> retaken;
    for (qsizetype i = 0; i < buffer.size() && buffer.firstNumber() + i < end; ++i) {
        const TrendEntry &entry = buffer.at(i);
        if (grid_.columnOf(entry.msecs) == column)
            take(retaken, entry, buffer.firstNumber() + i, column);
    }
    pieces_.insert(pieces_.begin(), retaken.begin(), retaken.end());
}

void TrendColumns::take(std::deque<Piece> &pieces, const TrendEntry &entry, qint64 number,
                        qint64 column) const
{
    // A gap only ends the stretch: the sample after it is never joined to it.
    if (entry.gap)
        return;
    // The column changing starts a new piece but does not break the line; only an entry that is
    // not joined does that, in lines().
    if (pieces.empty() || pieces.back().column != column || !entry.joined) {
        Piece piece{column, entry.joined, number, number, entry.msecs, entry.msecs, {}};
        piece.channels.reserve(channels_.size());
        for (const int channel : channels_) {
            const qint32 value = entry.values[std::size_t(channel)];
            piece.channels.push_back(
                {value, value, number, number, entry.msecs, entry.msecs, value, value});
        }
        pieces.push_back(std::move(piece));
        return;
    }
    Piece &piece = pieces.back();
    piece.lastNumber = number;
    piece.lastMsecs = entry.msecs;
    for (std::size_t k = 0; k < channels_.size(); ++k) {
        Extremes &kept = piece.channels[k];
        const qint32 value = entry.values[std::size_t(channels_[k])];
        // Strict comparisons keep the earliest of equal extremes, so for a constant channel both
        // stay on the first sample.
        if (value < kept.min) {
            kept.min = value;
            kept.minNumber = number;
            kept.minMsecs = entry.msecs;
        } else if (value > kept.max) {
            kept.max = value;
            kept.maxNumber = number;
            kept.maxMsecs = entry.msecs;
        }
        kept.lastValue = value;
    }
}

std::optional<TrendColumns::Piece> TrendColumns::lonePiece(const TrendBuffer &buffer,
                                                           qsizetype index) const
{
    if (index < 0 || index >= buffer.size() || buffer.at(index).gap)
        return std::nullopt;
    const TrendEntry &entry = buffer.at(index);
    const qint64 number = buffer.firstNumber() + index;
    std::deque<Piece> lone;
    // Always yields one piece, as the deque is empty and gaps were turned away above.
    take(lone, entry, number, grid_.columnOf(entry.msecs));
    return lone.front();
}

void TrendColumns::appendPoints(std::vector<QPointF> &line, const Piece &piece, std::size_t channel)
{
    const Extremes &kept = piece.channels[channel];
    // First and last bound the piece; the lowest and highest lie between them, in their own
    // order; a sample that is more than one of these is drawn once.
    line.emplace_back(double(piece.firstMsecs), kept.firstValue);
    // Entry numbers give the order: values 5, 9, 3, 4 have the highest before the lowest, so the
    // two are swapped and drawn as 5, 9, 3, 4.
    std::pair<qint64, QPointF> low{kept.minNumber, QPointF(double(kept.minMsecs), kept.min)};
    std::pair<qint64, QPointF> high{kept.maxNumber, QPointF(double(kept.maxMsecs), kept.max)};
    if (high.first < low.first)
        std::swap(low, high);
    const auto inside = [&piece](qint64 number) {
        return number != piece.firstNumber && number != piece.lastNumber;
    };
    if (inside(low.first))
        line.push_back(low.second);
    if (inside(high.first) && high.first != low.first)
        line.push_back(high.second);
    if (piece.lastNumber != piece.firstNumber)
        line.emplace_back(double(piece.lastMsecs), kept.lastValue);
}

std::vector<QList<QPolygonF>> TrendColumns::lines() const
{
    std::vector<QList<QPolygonF>> lines(channels_.size());
    std::vector<QPointF> open;
    // At most four points per piece, plus one each for before_ and after_.
    open.reserve(4 * pieces_.size() + 2);
    for (std::size_t k = 0; k < channels_.size(); ++k) {
        const auto close = [&] {
            if (!open.empty())
                lines[k].append(QPolygonF(open.cbegin(), open.cend()));
            open.clear();
        };
        const auto take = [&](const Piece &piece) {
            if (!piece.joined)
                close();
            appendPoints(open, piece, k);
        };
        if (before_)
            take(*before_);
        for (const Piece &piece : pieces_)
            take(piece);
        if (after_)
            take(*after_);
        close();
    }
    return lines;
}

std::vector<QList<QPolygonF>> trendLines(const TrendBuffer &buffer,
                                         const std::vector<int> &channels, const TrendGrid &grid)
{
    // A new object has nothing built, so update() takes the rebuild path.
    TrendColumns columns(channels);
    columns.update(buffer, grid);
    return columns.lines();
}

QPolygonF toSteps(const QPolygonF &line)
{
    // Each point after the first adds a corner at its own time with the previous value: (0,0),
    // (10,1) becomes (0,0), (10,0), (10,1). An empty line needs its own case, as the formula would
    // give -1.
    QPolygonF steps(line.isEmpty() ? 0 : 2 * line.size() - 1);
    QPointF *step = steps.data();
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (i > 0)
            *step++ = QPointF(line[i].x(), line[i - 1].y());
        *step++ = line[i];
    }
    return steps;
}
