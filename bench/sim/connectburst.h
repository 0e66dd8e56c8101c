// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A burst of connects at once: how long the slowest one takes to be taken.

#include <chrono>
#include <cstdint>

struct BurstFigures
{
    int connected = 0;
    double slowestMs = 0; // from the burst's start to the last connection taken
};

// Opens `count` connections at once and waits up to `timeout` for all of them.
BurstFigures connectBurst(std::uint16_t port, int count, std::chrono::milliseconds timeout);
