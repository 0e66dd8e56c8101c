// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sends a flood of event datagrams to 127.0.0.1 from its own thread, each as soon as the
// socket takes the one before: "EVENT <n>" texts, and a last one with a text of the caller's
// choosing, so the receiver can tell when that one has arrived.

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <thread>

class FloodSender
{
public:
    using Clock = std::chrono::steady_clock;

    FloodSender(quint16 port, int count, QByteArray lastText);
    // Waits for the flood to end.
    ~FloodSender();
    FloodSender(const FloodSender &) = delete;
    FloodSender &operator=(const FloodSender &) = delete;

    void start();
    bool finished() const { return finished_; }
    // Valid once finished.
    Clock::time_point firstSentAt() const { return firstSentAt_; }
    Clock::time_point lastSentAt() const { return lastSentAt_; }
    int sent() const { return sent_; }

private:
    void run();

    quint16 port_;
    int count_;
    QByteArray lastText_;
    Clock::time_point firstSentAt_;
    Clock::time_point lastSentAt_;
    int sent_ = 0;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
};
