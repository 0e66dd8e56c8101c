// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A unit on 127.0.0.1 for the link benchmark, served on a plain socket thread: it answers the
// status read and the identification request as soon as each whole request has come, with its
// acknowledgements as the kind says. Delayed is what Linux does when TCP_QUICKACK is off before
// every read: an acknowledgement that no reply carries waits for the delayed-acknowledgement
// timer (40 ms at least on loopback), as embedded stacks do; such stacks often hold a small
// reply back as well until the one before is acknowledged (Nagle's algorithm).

#include <cstdint>
#include <string>
#include <thread>

class AckDelayingUnit
{
public:
    enum class Kind
    {
        Prompt,              // acknowledges at once, sends each reply at once
        DelayedAcks,         // TCP_QUICKACK off before every read
        DelayedAcksAndNagle, // and TCP_NODELAY off on its replies
    };

    explicit AckDelayingUnit(Kind kind);
    ~AckDelayingUnit();
    AckDelayingUnit(const AckDelayingUnit &) = delete;
    AckDelayingUnit &operator=(const AckDelayingUnit &) = delete;

    std::uint16_t port() const { return port_; }

    static std::string describe(Kind kind);

private:
    void serve();

    Kind kind_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};
