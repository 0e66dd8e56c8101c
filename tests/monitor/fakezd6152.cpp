// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakezd6152.h"

#include "failure.h"
#include "failurenumbers.h"

#include <utility>

// Scripts the component with coroutines, so no socket is needed. A call becomes a text, and that
// one text is the key for the call log, the scripted failure, the hold and the scripted result.
// Immediate calls go through record, those that talk to the unit through talk; both log and run
// onCall before they may throw. A held call parks its coroutine handle in held_, from where
// release or the destructor resumes it.
struct FakeZD6152::Held
{
    FakeZD6152 &unit;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> call) noexcept { unit.held_ = call; }
    void await_resume() const noexcept {}
};

FakeZD6152::~FakeZD6152()
{
    // Set before the resume, because the waiting call tests it as soon as it wakes.
    abandoned_ = true;
    release();
}

void FakeZD6152::release()
{
    // held_ is emptied before the resume: the resumed code may run on into another held call,
    // which stores its own handle there.
    if (const std::coroutine_handle<> call = std::exchange(held_, {}))
        call.resume();
}

void FakeZD6152::note(const QString &call)
{
    calls << call;
    if (onCall)
        onCall(call);
}

void FakeZD6152::failIfScripted(const QString &call) const
{
    if (call == failOn)
        throw Failure(failureText, failNumber);
}

void FakeZD6152::record(const QString &call)
{
    note(call);
    failIfScripted(call);
}

// Both parameters are taken by value, as the coroutine may outlive the temporaries passed to it.
QCoro::Task<QVariant> FakeZD6152::talk(QString call, QVariant fallback)
{
    note(call);
    if (call == holdOn_) {
        // One hold catches one call; the next with the same text passes.
        holdOn_.clear();
        co_await Held{*this};
        if (abandoned_)
            throw Failure(QStringLiteral("abandoned"), FailureNumber::CommunicationFailed);
    }
    // Tested after the wait, so failOn may still be set while the call is held.
    failIfScripted(call);
    co_return results.value(call, fallback);
}

QVariant FakeZD6152::channelRead(const char *name, qint32 channel)
{
    const QString call = QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(channel);
    record(call);
    return results.value(call, 0);
}

void FakeZD6152::HostIP(const QString &host)
{
    record(QStringLiteral("HostIP(%1)").arg(host));
}

void FakeZD6152::HostPort(qint32 port)
{
    record(QStringLiteral("HostPort(%1)").arg(port));
}

void FakeZD6152::TimeOut(qint32 milliseconds)
{
    record(QStringLiteral("TimeOut(%1)").arg(milliseconds));
    // Reached only if record did not throw, so a failed call keeps the old value.
    timeOut_ = milliseconds;
}

QVariant FakeZD6152::TimeOut()
{
    const QString call = QStringLiteral("TimeOut()");
    record(call);
    return results.value(call, timeOut_);
}

QCoro::Task<> FakeZD6152::Connect()
{
    co_await talk(QStringLiteral("Connect"), {});
}

QCoro::Task<> FakeZD6152::GetStatus()
{
    co_await talk(QStringLiteral("GetStatus"), {});
}

QCoro::Task<> FakeZD6152::SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4)
{
    co_await talk(QStringLiteral("SetDo(%1, %2, %3, %4)").arg(do1).arg(do2).arg(do3).arg(do4), {});
}

QCoro::Task<> FakeZD6152::SetAout(qint32 aout1, qint32 aout2)
{
    co_await talk(QStringLiteral("SetAout(%1, %2)").arg(aout1).arg(aout2), {});
}

QCoro::Task<> FakeZD6152::SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3)
{
    co_await talk(QStringLiteral("SetPwm(%1, %2, %3)").arg(pwm1).arg(pwm2).arg(pwm3), {});
}

QStringList FakeZD6152::fullRefresh()
{
    QStringList calls{QStringLiteral("GetStatus"), QStringLiteral("DevInfo1"),
                      QStringLiteral("DevInfo2"), QStringLiteral("DevInfo3")};
    const std::pair<const char *, int> reads[] = {{"GetDi", 6},  {"GetDiCnt", 6}, {"GetDo", 4},
                                                  {"GetAin", 4}, {"GetAout", 2},  {"GetPwm", 3}};
    // Adds 25 reads, channels counted from 1, to the four calls above.
    for (const auto &[name, channels] : reads)
        for (int channel = 1; channel <= channels; ++channel)
            calls << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(channel);
    return calls;
}
