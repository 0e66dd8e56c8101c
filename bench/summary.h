// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Mean and median of a series of measurements.

#include <vector>

struct Summary
{
    double mean = 0;
    double median = 0;
};

Summary summarize(std::vector<double> values);
