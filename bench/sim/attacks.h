// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hostile clients of the simulator, each on its own thread until stopped, over loopback.

#include "connectstorm.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

enum class AttackKind
{
    None,
    BadCountFlood,   // one connection pipelining reads with count 0, replies read
    NeverReading,    // one connection sending status reads for 1.5 s, never reading, then idle
    ManyConnections, // 2,000 connections that send nothing, reopened when closed
    HalfOpen,        // 500 connections that send part of a request and stop, reopened
    ConnectStorm,    // 15,000 new connections a second, each sending one status read, then held
};

class Attack
{
public:
    Attack(AttackKind kind, std::uint16_t port);
    // Stops the attack and closes its connections.
    ~Attack();
    Attack(const Attack &) = delete;
    Attack &operator=(const Attack &) = delete;

    // What the attacker did, in a few words.
    std::string summary() const;

private:
    void flood(std::stop_token stop);
    void neverRead(std::stop_token stop);
    void holdConnections(std::stop_token stop, int count, const std::string &firstBytes);

    AttackKind kind_;
    std::uint16_t port_;
    std::atomic<long long> requestsSent_ = 0;
    std::atomic<long long> bytesSent_ = 0;
    std::atomic<long long> connections_ = 0;
    std::atomic<long long> closedBySimulator_ = 0;
    ConnectStormCounts storm_;
    std::jthread thread_;
};

std::string attackName(AttackKind kind);
