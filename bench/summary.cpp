// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// Sorts its own copy of the values and reads the figures off by position; an empty series gives
// all zeros.
Summary summarize(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
    // For 250 values, ceil(247.5) = 248, so the 248th smallest.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * values.size()));
    return {mean, median, values[std::max<std::size_t>(rank, 1) - 1], values.back()};
}
