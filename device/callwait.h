// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waits for a condition of a device call without blocking the thread: the call co_awaits
// until(done), and while it is suspended the thread's one event loop runs (repaints, menus,
// datagrams). Every wait ends by the deadline of the call it belongs to.
//
// A wake from a signal resumes the call from the event loop, never from inside the signal's
// emission, so the call may destroy the sender. CallScope::abandon() ends every wait of a
// component at once: each waiting call is resumed, and finishes, before abandon() returns.

#include <coroutine>
#include <functional>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <vector>

class CallWait;

// The waits of one component.
class CallScope
{
public:
    CallScope() = default;
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;

    // Ends every wait now and every later one at once.
    void abandon();
    bool abandoned() const { return abandoned_; }

private:
    friend class CallWait;
    std::vector<CallWait *> waits_;
    bool abandoned_ = false;
};

class CallWait
{
public:
    enum class Result
    {
        Done,
        TimedOut,
        Abandoned
    };

    CallWait(CallScope &scope, QDeadlineTimer deadline);
    ~CallWait();
    CallWait(const CallWait &) = delete;
    CallWait &operator=(const CallWait &) = delete;

    // Tests done again whenever sender emits signal.
    template<typename Sender, typename Signal> void wakeOn(const Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, &context_, [this] { wake(); });
    }
    // An object that lives as long as the wait, for callbacks that must not outlive it.
    QObject *context() { return &context_; }

    QCoro::Task<Result> until(std::function<bool()> done);
    // Makes until test done again, from the event loop.
    void wake();

private:
    friend class CallScope;
    struct Suspended;

    void abandon();
    void resume();

    CallScope &scope_;
    QDeadlineTimer deadline_;
    QObject context_;
    QTimer timer_;
    std::coroutine_handle<> waiting_;
    bool wakePosted_ = false;
    bool abandoned_ = false;
};
