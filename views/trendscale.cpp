// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendscale.h"

#include <algorithm>
#include <cmath>

namespace {
// The smallest step of 1, 2, 2.5 or 5 times a power of ten, and a whole number (the values are
// whole numbers), that is not below rough.
double roundStep(double rough)
{
    const double power = std::pow(10.0, std::floor(std::log10(std::max(rough, 1.0))));
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * power >= rough && (power >= 10 || factor != 2.5))
            return factor * power;
    return 10.0 * power;
}
} // namespace

AxisRange fittedRange(double low, double high, int maxTicks, double margin)
{
    if (high < low)
        std::swap(low, high);
    const double room = std::max(high - low, 1.0) * margin;
    const double bottom = low - room, top = high + room;
    const int intervals = std::max(maxTicks - 1, 1);
    double step = roundStep((top - bottom) / intervals);
    double min = std::floor(bottom / step) * step, max = std::ceil(top / step) * step;
    // Rounding both ends out can take one interval more than asked for.
    while ((max - min) / step > intervals) {
        step = roundStep(step * 1.01);
        min = std::floor(bottom / step) * step;
        max = std::ceil(top / step) * step;
    }
    return {min, max, int(std::lround((max - min) / step)) + 1};
}
