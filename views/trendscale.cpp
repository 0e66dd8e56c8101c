// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendscale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// The smallest step of 1, 2, 2.5 or 5 times a power of ten, and a whole number (the values are
// whole numbers), that is not below rough.
double roundStep(double rough)
{
    // Counting rough as at least 1 keeps the power at 1 or more, so no step is a fraction.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(rough, 1.0))));
    // A rough of 23 gives 25; a rough of 2.2 skips 2.5, which is not whole, and gives 5.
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
        // The extra hundredth takes roundStep past the current step. Values 0 to 100 with six
        // ticks need -5 to 105: step 25 gives -25 to 125, six intervals where five are allowed, so
        // step 50 gives -50 to 150.
        step = roundStep(step * 1.01);
        min = std::floor(bottom / step) * step;
        max = std::ceil(top / step) * step;
    }
    return {min, max, int(std::lround((max - min) / step)) + 1};
}

std::vector<qint64> timeTicks(double from, double to, qint64 offsetMs, int maxTicks)
{
    constexpr qint64 second = 1000, minute = 60 * second, hour = 60 * minute, day = 24 * hour;
    constexpr std::array<qint64, 19> steps{
        second,     2 * second, 5 * second,  10 * second, 15 * second, 30 * second, minute,
        2 * minute, 5 * minute, 10 * minute, 15 * minute, 30 * minute, hour,        2 * hour,
        3 * hour,   6 * hour,   12 * hour,   day,         2 * day};
    std::vector<qint64> ticks;
    if (!(to >= from))
        return ticks;
    qint64 step = steps.back();
    // Both ends count: a minute in steps of 10 seconds holds up to 7 ticks, in steps of 5 seconds
    // 13.
    for (const qint64 candidate : steps)
        if (std::floor((to - from) / double(candidate)) + 1 <= maxTicks) {
            step = candidate;
            break;
        }
    // Multiples are counted in local time and shifted back: one hour ahead of UTC, day ticks fall
    // at 23:00 UTC, which is local midnight.
    const double local = std::ceil((from + double(offsetMs)) / double(step));
    for (qint64 tick = qint64(local) * step - offsetMs; double(tick) <= to; tick += step)
        ticks.push_back(tick);
    return ticks;
}
