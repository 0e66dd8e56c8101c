// SPDX-License-Identifier: GPL-3.0-or-later
#include "timedzd6152.h"

#include "failure.h"

#include <QElapsedTimer>

#include <algorithm>
#include <type_traits>

namespace {
// One call's entry in its record: counted when the call starts, its time and outcome noted
// when it ends.
class Timing
{
public:
    // Holds a reference into the record map, which stays valid while other names are added. The
    // count goes up at once, so a call still under way is already in it.
    explicit Timing(CallRecord &record) : record_(record)
    {
        ++record_.calls;
        clock_.start();
    }
    void ended(std::optional<qint32> failure)
    {
        record_.longestMs = std::max(record_.longestMs, clock_.nsecsElapsed() / 1e6);
        record_.lastFailure = failure;
    }

private:
    CallRecord &record_;
    QElapsedTimer clock_;
};
} // namespace

TimedZD6152::TimedZD6152(std::unique_ptr<ZD6152> inner, CallRecords &records)
    : ForwardingZD6152(std::move(inner)), records_(records)
{
}

// Serves the calls that finish before they return, with or without a value; a void result cannot
// be stored, hence the two branches. The return type is deduced, so this definition must stay
// above its callers.
template<typename Call> auto TimedZD6152::timed(const char *name, const Call &call)
{
    Timing timing(records_[name]);
    try {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            timing.ended(std::nullopt);
        } else {
            auto result = call();
            timing.ended(std::nullopt);
            return result;
        }
    } catch (const Failure &failure) {
        timing.ended(failure.number());
        throw;
    }
}

// The timing and the callable live in the coroutine's frame, so both last across the suspension
// and the time includes the wait for the reply. That is why call is taken by value here but by
// reference in put().
QCoro::Task<QVariant> TimedZD6152::fetch(const char *name, Fetch call)
{
    Timing timing(records_[name]);
    try {
        QVariant value = co_await call();
        timing.ended(std::nullopt);
        co_return value;
    } catch (const Failure &failure) {
        timing.ended(failure.number());
        // Thrown on unchanged, so the caller sees the same failure as without the wrapper.
        throw;
    }
}

QCoro::Task<> TimedZD6152::command(const char *name, Command call)
{
    Timing timing(records_[name]);
    try {
        co_await call();
        timing.ended(std::nullopt);
    } catch (const Failure &failure) {
        timing.ended(failure.number());
        throw;
    }
}

void TimedZD6152::put(const char *name, const Put &call)
{
    timed(name, call);
}

QVariant TimedZD6152::readSetting(const char *name, const Read &call)
{
    return timed(name, call);
}

QVariant TimedZD6152::readChannel(const char *name, const Read &call)
{
    return timed(name, call);
}
