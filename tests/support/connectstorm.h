// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A storm of new connections to 127.0.0.1:port for the simulator's hostile-client tests and
// benchmarks: at a steady rate, each connection sends one status read as soon as it is up and
// then stays silent; the newest `held` stay open and the oldest are closed.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stop_token>

struct ConnectStormCounts
{
    std::atomic<long long> connections = 0;  // connects started
    std::atomic<long long> requestsSent = 0; // status reads sent on connections that came up
};

// Runs until stop is requested, then closes what it holds.
void runConnectStorm(std::stop_token stop, std::uint16_t port, int perSecond, std::size_t held,
                     ConnectStormCounts &counts);
