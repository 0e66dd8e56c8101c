// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scripted stand-in for the device component: it records every call in order, as text such
// as "GetDi(3)" or "SetDo(-1, -1, 1, -1)", answers each read with the value scripted for that
// call (any QVariant), and fails every call whose text equals failOn.

#include "zd6152.h"

#include <functional>
#include <QHash>
#include <QStringList>

class FakeZD6152 final : public ZD6152
{
public:
    static constexpr qint32 failureNumber = 4711;
    static inline const QString failureText = QStringLiteral("scripted failure");

    QStringList calls;
    // Results by call text; a read with no scripted result returns 0, a DevInfo read "".
    QHash<QString, QVariant> results;
    QString failOn;
    // Runs inside every call, before it fails or returns: tests look at the window from there.
    std::function<void(const QString &call)> onCall;

    QVariant DevInfo1() override { return read(QStringLiteral("DevInfo1"), QString()); }
    QVariant DevInfo2() override { return read(QStringLiteral("DevInfo2"), QString()); }
    QVariant DevInfo3() override { return read(QStringLiteral("DevInfo3"), QString()); }
    void HostIP(const QString &host) override;
    void HostPort(qint32 port) override;
    void TimeOut(qint32 milliseconds) override;
    QVariant TimeOut() override;
    void Connect() override;
    void GetStatus() override;
    void SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4) override;
    void SetAout(qint32 aout1, qint32 aout2) override;
    void SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3) override;
    QVariant GetDi(qint32 channel) override { return channelRead("GetDi", channel); }
    QVariant GetDiCnt(qint32 channel) override { return channelRead("GetDiCnt", channel); }
    QVariant GetDo(qint32 channel) override { return channelRead("GetDo", channel); }
    QVariant GetAin(qint32 channel) override { return channelRead("GetAin", channel); }
    QVariant GetAout(qint32 channel) override { return channelRead("GetAout", channel); }
    QVariant GetPwm(qint32 channel) override { return channelRead("GetPwm", channel); }

    // The calls that a refresh which runs to its end makes, in order.
    static QStringList fullRefresh();

private:
    void record(const QString &call);
    QVariant read(const QString &call, const QVariant &fallback);
    QVariant channelRead(const char *name, qint32 channel);

    qint32 timeOut_ = 0;
};
