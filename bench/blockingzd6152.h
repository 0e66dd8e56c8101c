// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The device component waiting the way the window waited before its calls became coroutines:
// the real component lives on a thread of its own, and every call that talks to the unit or
// touches the link runs there to its end (that thread's own event loop drives the call) while
// the calling (UI) thread blocks, handling no events. The call then returns a task that has
// already ended, with the value or the Failure thrown on that thread. The benchmarks put it
// beside the real component to measure what the live waiting gains and what it costs.
//
// The channel reads and the timeout's read-back only read what the component holds, and stay
// on the caller's thread: every call to the worker blocks its caller until it has returned,
// so the worker is idle whenever the caller gets here, and the two threads never touch the
// component at once.

#include "forwardingzd6152.h"

#include <QObject>
#include <QThread>

class BlockingZD6152 final : public ForwardingZD6152
{
public:
    BlockingZD6152();
    ~BlockingZD6152() override;
    BlockingZD6152(const BlockingZD6152 &) = delete;
    BlockingZD6152 &operator=(const BlockingZD6152 &) = delete;

private:
    QCoro::Task<QVariant> fetch(const char *name, Fetch call) override;
    QCoro::Task<> command(const char *name, Command call) override;
    void put(const char *name, const Put &call) override;

    // Runs call on the component's thread and blocks until it has returned; what it throws
    // is thrown again here.
    void onWorker(const std::function<void()> &call);

    QThread thread_;
    QObject worker_; // lives in thread_; the calls run in its context
};
