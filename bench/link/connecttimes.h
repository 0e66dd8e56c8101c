// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How long Connect takes to a name whose addresses are the ones given, each on the unit's
// port; the unit listens on 127.0.0.1, the others are silent listeners.

#include <cstdint>
#include <QHostAddress>
#include <QList>
#include <vector>

struct ConnectFigures
{
    std::vector<double> milliseconds; // of each Connect that succeeded
    std::vector<double> failedMs;     // of each that failed
};

ConnectFigures connectTimes(const QList<QHostAddress> &addresses, std::uint16_t port, int count,
                            int timeoutMs);
