// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The axes of a trend chart. The value axis: a range with round steps that holds the values
// shown with a margin above and below, so no line runs along the chart's frame; it changes only
// when the values cross a step, not with every new value. The time axis: tick marks at round
// times, which stay where they are while the shown range moves.

#include <QtGlobal>
#include <vector>

struct AxisRange
{
    double min = 0, max = 1;
    int ticks = 2; // tick marks, both ends included

    bool operator==(const AxisRange &) const = default;
};

// The range for values from low to high: at least margin (a fraction of high - low, or of 1
// when all are equal) beyond each, in whole steps of 1, 2, 2.5 or 5 times a power of ten, with at
// most maxTicks tick marks.
AxisRange fittedRange(double low, double high, int maxTicks = 6, double margin = 0.05);

// The tick marks between from and to (milliseconds since the epoch) at whole multiples, in local
// time offsetMs ahead of UTC, of the shortest step of 1, 2, 5, 10, 15 or 30 seconds or minutes,
// 1, 2, 3, 6 or 12 hours, or 1 or 2 days that leaves at most maxTicks of them.
std::vector<qint64> timeTicks(double from, double to, qint64 offsetMs, int maxTicks = 7);
