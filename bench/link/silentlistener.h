// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A listener on a loopback address that never accepts, its queue full: the kernel drops every
// connect to it, so a client's attempt gets no answer at all.

#include <cstdint>
#include <string>
#include <vector>

class SilentListener
{
public:
    SilentListener(const std::string &address, std::uint16_t port);
    ~SilentListener();
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

private:
    int listener_ = -1;
    std::vector<int> fillers_;
};
