// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fuzzer's finding: a property that does not hold ends the run, so libFuzzer keeps the input.

#include <cstdlib>

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}
