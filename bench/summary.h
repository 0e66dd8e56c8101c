// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Mean, median, 99th percentile and maximum of a series of measurements.

#include <vector>

struct Summary
{
    double mean = 0;
    double median = 0;
    double p99 = 0; // nearest rank
    double max = 0;
};

Summary summarize(std::vector<double> values);
