// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The time range the trend shows, in milliseconds since the epoch, and how zooming, panning
// and following the newest sample move it.

#include <QtGlobal>

struct TrendSpan
{
    static constexpr qint64 shortest = 10 * 1000;             // 10 s
    static constexpr qint64 longest = 2LL * 24 * 3600 * 1000; // two days
    static constexpr qint64 initial = 10 * 60 * 1000;         // 10 min

    qint64 from = 0, to = initial;

    qint64 width() const { return to - from; }

    // Narrower for factor < 1, wider for factor > 1, keeping the time at `anchor` (0 is the
    // left edge, 1 the right edge) where it is. The width stays within shortest and longest.
    TrendSpan zoomed(double factor, double anchor) const;
    // Moved by a fraction of the width: positive is later.
    TrendSpan panned(double fraction) const;
    // The same width, ending at `newest`.
    TrendSpan endingAt(qint64 newest) const;
};
