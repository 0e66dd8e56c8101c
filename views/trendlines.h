// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the trend plot draws for its channels: for each, a polyline per unbroken stretch of
// samples, in (milliseconds since the epoch, value). A gap in the buffer, or a sample not joined
// to the one before, ends a polyline; a stretch of one sample is a polyline of one point.
//
// The time is cut into pixel columns aligned to the clock (column n holds the times from n to
// n + 1 times the column width), and each column keeps only the first, lowest, highest and last
// sample of a stretch in it, in time order (M4 aggregation): drawn one pixel column per column,
// a line through those points covers the same pixels as one through every sample, so a full day
// draws as fast as a few minutes and no spike is lost. Because the columns stay where they are
// while the shown range moves by whole columns, what was worked out for them is kept between
// redraws: following the newest sample, only the newest column changes, and everything is built
// again only when the column width changes.

#include "trendbuffer.h"

#include <deque>
#include <optional>
#include <QList>
#include <QPolygonF>
#include <vector>

// The pixel columns a chart shows: count columns of the same width, the newest one on the right.
struct TrendGrid
{
    double columnMs = 1; // the width of a column in milliseconds
    qint64 first = 0;    // the leftmost column shown
    int count = 1;

    // The columns for count pixels across from..to: the width is (to - from) / count and the
    // column that holds `to` is the rightmost.
    static TrendGrid spanning(qint64 from, qint64 to, int count);

    qint64 last() const { return first + count - 1; }
    qint64 columnOf(qint64 msecs) const;
    // Where a time falls across the grid, in columns from the left edge of the first one: its
    // whole part is the column it falls in, counted from `first`.
    double position(double msecs) const { return msecs / columnMs - double(first); }
    // The times the columns cover: from start() up to, not including, end().
    double start() const { return double(first) * columnMs; }
    double end() const { return double(last() + 1) * columnMs; }

    bool operator==(const TrendGrid &) const = default;
};

// The lines of some channels over a grid, kept up to date with the buffer. The sample just
// before the first column and the one just after the last are included, so lines run to the
// edges of the plot.
class TrendColumns
{
public:
    explicit TrendColumns(std::vector<int> channels);

    const std::vector<int> &channels() const { return channels_; }

    // Takes what is new in the buffer and what the grid has moved to. The columns worked out
    // before are kept while the grid keeps its column width and does not move to earlier times;
    // otherwise everything is built again.
    void update(const TrendBuffer &buffer, const TrendGrid &grid);

    // The lines of each channel, in the order given.
    std::vector<QList<QPolygonF>> lines() const;

private:
    // The kept samples of one channel in one piece.
    struct Extremes
    {
        qint32 firstValue, lastValue;
        qint64 minNumber, maxNumber; // entry numbers (TrendBuffer::firstNumber)
        qint64 minMsecs, maxMsecs;
        qint32 min, max;
    };
    // The samples of a stretch in one column, or a lone sample outside the grid.
    struct Piece
    {
        qint64 column;
        bool joined; // its first sample is joined to the sample before
        qint64 firstNumber, lastNumber;
        qint64 firstMsecs, lastMsecs;
        std::vector<Extremes> channels;
    };

    void rebuild(const TrendBuffer &buffer);
    // Takes the entries from next_ on that fall in the grid's columns.
    void takeNew(const TrendBuffer &buffer);
    // The oldest column kept lost entries to the ring: it is worked out again from those left.
    void retakeOldestColumn(const TrendBuffer &buffer);
    void take(std::deque<Piece> &pieces, const TrendEntry &entry, qint64 number,
              qint64 column) const;
    std::optional<Piece> lonePiece(const TrendBuffer &buffer, qsizetype index) const;
    // The kept samples of a piece in one channel, in time order.
    static void appendPoints(std::vector<QPointF> &line, const Piece &piece, std::size_t channel);

    std::vector<int> channels_;
    TrendGrid grid_;
    bool built_ = false;
    std::deque<Piece> pieces_; // in the grid's columns, oldest first
    qint64 next_ = 0;          // the number of the first entry not taken yet
    std::optional<Piece> before_, after_;
};

// The lines of channels over grid, built from the whole buffer: what a TrendColumns kept up to
// date holds.
std::vector<QList<QPolygonF>> trendLines(const TrendBuffer &buffer,
                                         const std::vector<int> &channels, const TrendGrid &grid);

// The same points as steps: each value holds until the next sample.
QPolygonF toSteps(const QPolygonF &line);
