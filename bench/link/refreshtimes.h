// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The time of a refresh (GetStatus, the three texts, the 25 channel reads, as 状態取得 makes
// them) on a link that is already up, against a unit on 127.0.0.1.

#include <cstdint>
#include <vector>

enum class RefreshKind
{
    TextsRead,    // the texts are kept: one request
    AfterConnect, // the first on a new link: the status and identification requests together
};

// Milliseconds of each of `count` refreshes, 5 ms apart as polling would space them. With
// clearNoDelay the bench turns TCP_NODELAY off on the component's socket, as it was before.
std::vector<double> refreshTimes(std::uint16_t port, RefreshKind kind, bool clearNoDelay,
                                 int count);
