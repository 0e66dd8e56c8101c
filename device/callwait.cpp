// SPDX-License-Identifier: GPL-3.0-or-later
#include "callwait.h"

#include <algorithm>
#include <climits>
#include <utility>

void CallScope::abandon()
{
    abandoned_ = true;
    // Each abandoned call finishes before the next is taken; it may end other waits on its way.
    while (!waits_.empty()) {
        CallWait *wait = waits_.back();
        waits_.pop_back();
        wait->abandon();
    }
}

// Suspends the waiting call until resume().
struct CallWait::Suspended
{
    CallWait &wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> call) noexcept { wait.waiting_ = call; }
    void await_resume() const noexcept {}
};

CallWait::CallWait(CallScope &scope, QDeadlineTimer deadline)
    : scope_(scope), deadline_(deadline), abandoned_(scope.abandoned())
{
    scope_.waits_.push_back(this);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &context_, [this] { wake(); });
}

CallWait::~CallWait()
{
    std::erase(scope_.waits_, this);
}

QCoro::Task<CallWait::Result> CallWait::until(std::function<bool()> done)
{
    // An abandoned wait ends as Abandoned even when done already holds, so its call fails.
    while (!abandoned_ && !done()) {
        if (deadline_.hasExpired())
            co_return Result::TimedOut;
        timer_.start(static_cast<int>(std::min<qint64>(deadline_.remainingTime(), INT_MAX)));
        co_await Suspended{*this};
        timer_.stop();
    }
    co_return abandoned_ ? Result::Abandoned : Result::Done;
}

void CallWait::wake()
{
    if (!waiting_ || wakePosted_)
        return;
    wakePosted_ = true;
    QMetaObject::invokeMethod(
        &context_, [this] { resume(); }, Qt::QueuedConnection);
}

void CallWait::abandon()
{
    abandoned_ = true;
    resume();
}

// The resumed call may end this wait: nothing here is touched after it runs.
void CallWait::resume()
{
    wakePosted_ = false;
    if (const std::coroutine_handle<> call = std::exchange(waiting_, {}))
        call.resume();
}
