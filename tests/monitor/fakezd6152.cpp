// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakezd6152.h"

#include "failure.h"

void FakeZD6152::record(const QString &call)
{
    calls << call;
    if (onCall)
        onCall(call);
    if (call == failOn)
        throw Failure(failureText, failureNumber);
}

QVariant FakeZD6152::read(const QString &call, const QVariant &fallback)
{
    record(call);
    return results.value(call, fallback);
}

QVariant FakeZD6152::channelRead(const char *name, qint32 channel)
{
    return read(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(channel), 0);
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
    timeOut_ = milliseconds;
}

QVariant FakeZD6152::TimeOut()
{
    return read(QStringLiteral("TimeOut()"), timeOut_);
}

void FakeZD6152::Connect()
{
    record(QStringLiteral("Connect"));
}

void FakeZD6152::GetStatus()
{
    record(QStringLiteral("GetStatus"));
}

void FakeZD6152::SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4)
{
    record(QStringLiteral("SetDo(%1, %2, %3, %4)").arg(do1).arg(do2).arg(do3).arg(do4));
}

void FakeZD6152::SetAout(qint32 aout1, qint32 aout2)
{
    record(QStringLiteral("SetAout(%1, %2)").arg(aout1).arg(aout2));
}

void FakeZD6152::SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3)
{
    record(QStringLiteral("SetPwm(%1, %2, %3)").arg(pwm1).arg(pwm2).arg(pwm3));
}

QStringList FakeZD6152::fullRefresh()
{
    QStringList calls{QStringLiteral("GetStatus"), QStringLiteral("DevInfo1"),
                      QStringLiteral("DevInfo2"), QStringLiteral("DevInfo3")};
    const std::pair<const char *, int> reads[] = {{"GetDi", 6},  {"GetDiCnt", 6}, {"GetDo", 4},
                                                  {"GetAin", 4}, {"GetAout", 2},  {"GetPwm", 3}};
    for (const auto &[name, channels] : reads)
        for (int channel = 1; channel <= channels; ++channel)
            calls << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(channel);
    return calls;
}
