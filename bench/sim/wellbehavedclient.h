// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A well-behaved client: one status read at a time on one connection, a millisecond apart,
// as a fast-polling panel would make them. It closes and reconnects after a reply that does
// not come in time or a connection the simulator closed.

#include <chrono>
#include <cstdint>
#include <vector>

struct ClientFigures
{
    std::vector<double> latencyMs; // of each answered request
    int timeouts = 0;              // no whole reply within the timeout
    int closed = 0;                // the simulator closed or reset the connection
    int failedConnects = 0;        // no connection within the timeout

    double percentileMs(double fraction) const;
};

ClientFigures runWellBehavedClient(std::uint16_t port, std::chrono::milliseconds duration,
                                   std::chrono::milliseconds replyTimeout);

// A client that opens a new connection for each status read, as the panel's first refresh
// after Connect does: how many of `count` were answered.
int freshConnectionsAnswered(std::uint16_t port, int count, std::chrono::milliseconds timeout);
