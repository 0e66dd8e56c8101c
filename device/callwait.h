// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waits for a condition in a local event loop, so that the thread that calls the device
// component keeps handling its events (repaints, menus, datagrams) while the unit answers.
// Every wait ends by the deadline of the call it belongs to. A wait that the program ends
// from outside (QCoreApplication::exit leaves every event loop) reports itself abandoned.

#include <functional>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

class CallWait
{
public:
    enum class Result
    {
        Done,
        TimedOut,
        Abandoned
    };

    explicit CallWait(QDeadlineTimer deadline);
    CallWait(const CallWait &) = delete;
    CallWait &operator=(const CallWait &) = delete;

    // Tests done again whenever sender emits signal.
    template<typename Sender, typename Signal> void wakeOn(const Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, &loop_, [this] { wake(); });
    }
    // An object that lives as long as the wait, for callbacks that must not outlive it.
    QObject *context() { return &loop_; }

    Result until(const std::function<bool()> &done);
    // Makes until test done again.
    void wake();

private:
    QDeadlineTimer deadline_;
    QEventLoop loop_;
    QTimer timer_;
    bool woken_ = false;
};
