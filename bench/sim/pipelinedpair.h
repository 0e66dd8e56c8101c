// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A status read and an identification request sent back to back on one connection, as the
// panel sends them: how long until both replies are in, against the simulator's reply delay.

#include <chrono>
#include <cstdint>

// The median time in ms until both replies of a pair are in, over `pairs` pairs; negative
// when a reply does not come within the timeout.
double pipelinedPairMs(std::uint16_t port, int pairs, std::chrono::milliseconds timeout);
