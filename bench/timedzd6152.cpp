// SPDX-License-Identifier: GPL-3.0-or-later
#include "timedzd6152.h"

#include "failure.h"

#include <QElapsedTimer>

#include <algorithm>
#include <type_traits>

TimedZD6152::TimedZD6152(std::unique_ptr<ZD6152> inner, CallRecords &records)
    : inner_(std::move(inner)), records_(records)
{
}

template<typename Call> auto TimedZD6152::timed(const char *name, Call call)
{
    CallRecord &record = records_[name];
    ++record.calls;
    QElapsedTimer clock;
    clock.start();
    const auto note = [&] {
        record.longestMs = std::max(record.longestMs, clock.nsecsElapsed() / 1e6);
    };
    try {
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            note();
            record.lastFailure.reset();
        } else {
            auto result = call();
            note();
            record.lastFailure.reset();
            return result;
        }
    } catch (const Failure &failure) {
        note();
        record.lastFailure = failure.number();
        throw;
    }
}

QVariant TimedZD6152::DevInfo1()
{
    return timed("DevInfo1", [&] { return inner_->DevInfo1(); });
}

QVariant TimedZD6152::DevInfo2()
{
    return timed("DevInfo2", [&] { return inner_->DevInfo2(); });
}

QVariant TimedZD6152::DevInfo3()
{
    return timed("DevInfo3", [&] { return inner_->DevInfo3(); });
}

void TimedZD6152::HostIP(const QString &host)
{
    timed("HostIP", [&] { inner_->HostIP(host); });
}

void TimedZD6152::HostPort(qint32 port)
{
    timed("HostPort", [&] { inner_->HostPort(port); });
}

void TimedZD6152::TimeOut(qint32 milliseconds)
{
    timed("TimeOut(put)", [&] { inner_->TimeOut(milliseconds); });
}

QVariant TimedZD6152::TimeOut()
{
    return timed("TimeOut", [&] { return inner_->TimeOut(); });
}

void TimedZD6152::Connect()
{
    timed("Connect", [&] { inner_->Connect(); });
}

void TimedZD6152::GetStatus()
{
    timed("GetStatus", [&] { inner_->GetStatus(); });
}

void TimedZD6152::SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4)
{
    timed("SetDo", [&] { inner_->SetDo(do1, do2, do3, do4); });
}

void TimedZD6152::SetAout(qint32 aout1, qint32 aout2)
{
    timed("SetAout", [&] { inner_->SetAout(aout1, aout2); });
}

void TimedZD6152::SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3)
{
    timed("SetPwm", [&] { inner_->SetPwm(pwm1, pwm2, pwm3); });
}

QVariant TimedZD6152::GetDi(qint32 channel)
{
    return timed("GetDi", [&] { return inner_->GetDi(channel); });
}

QVariant TimedZD6152::GetDiCnt(qint32 channel)
{
    return timed("GetDiCnt", [&] { return inner_->GetDiCnt(channel); });
}

QVariant TimedZD6152::GetDo(qint32 channel)
{
    return timed("GetDo", [&] { return inner_->GetDo(channel); });
}

QVariant TimedZD6152::GetAin(qint32 channel)
{
    return timed("GetAin", [&] { return inner_->GetAin(channel); });
}

QVariant TimedZD6152::GetAout(qint32 channel)
{
    return timed("GetAout", [&] { return inner_->GetAout(channel); });
}

QVariant TimedZD6152::GetPwm(qint32 channel)
{
    return timed("GetPwm", [&] { return inner_->GetPwm(channel); });
}
