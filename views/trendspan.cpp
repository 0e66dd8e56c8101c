// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendspan.h"

#include <algorithm>
#include <cmath>

// Computes a new span from an existing one, which stays as it was, in whole milliseconds: panning
// and following keep the width, zooming holds it within limits.
TrendSpan TrendSpan::zoomed(double factor, double anchor) const
{
    const double a = std::clamp(anchor, 0.0, 1.0);
    const qint64 newWidth =
        std::clamp<qint64>(std::llround(double(width()) * factor), shortest, longest);
    const qint64 pivot = from + std::llround(double(width()) * a);
    // Span 0 to 600000, factor 0.5, anchor 0.5: newWidth 300000, pivot 300000, result 150000 to
    // 450000.
    const qint64 newFrom = pivot - std::llround(double(newWidth) * a);
    return {newFrom, newFrom + newWidth};
}

TrendSpan TrendSpan::panned(double fraction) const
{
    const qint64 shift = std::llround(double(width()) * fraction);
    return {from + shift, to + shift};
}

TrendSpan TrendSpan::endingAt(qint64 newest) const
{
    return {newest - width(), newest};
}
