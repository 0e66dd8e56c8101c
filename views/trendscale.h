// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The value axis of a trend chart: a range with round steps that holds the values shown with a
// margin above and below, so no line runs along the chart's frame. It changes only when the
// values cross a step, not with every new value.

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
