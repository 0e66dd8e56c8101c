// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scripted stand-in for the device component: it records every call in order, as text such
// as "GetDi(3)" or "SetDo(-1, -1, 1, -1)", answers each read with the value scripted for that
// call (any QVariant), and fails every call whose text equals failOn. A call that talks to the
// unit can be held: it then waits, as for a unit that has not answered yet, until the test
// releases it, while the event loop runs on.

#include "zd6152.h"

#include <coroutine>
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
    qint32 failNumber = failureNumber; // the number the failOn call fails with
    // Runs inside every call, before it fails or returns: tests look at the window from there.
    std::function<void(const QString &call)> onCall;

    // A held call still waiting fails as abandoned.
    ~FakeZD6152() override;

    // Holds the next call whose text is call, until release().
    void hold(const QString &call) { holdOn_ = call; }
    bool holding() const { return bool(held_); }
    // Lets the held call go on (and fail, if it is failOn); the caller runs on from here.
    void release();

    QCoro::Task<QVariant> DevInfo1() override { return talk(QStringLiteral("DevInfo1"), QString()); }
    QCoro::Task<QVariant> DevInfo2() override { return talk(QStringLiteral("DevInfo2"), QString()); }
    QCoro::Task<QVariant> DevInfo3() override { return talk(QStringLiteral("DevInfo3"), QString()); }
    void HostIP(const QString &host) override;
    void HostPort(qint32 port) override;
    void TimeOut(qint32 milliseconds) override;
    QVariant TimeOut() override;
    QCoro::Task<> Connect() override;
    QCoro::Task<> GetStatus() override;
    QCoro::Task<> SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4) override;
    QCoro::Task<> SetAout(qint32 aout1, qint32 aout2) override;
    QCoro::Task<> SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3) override;
    QVariant GetDi(qint32 channel) override { return channelRead("GetDi", channel); }
    QVariant GetDiCnt(qint32 channel) override { return channelRead("GetDiCnt", channel); }
    QVariant GetDo(qint32 channel) override { return channelRead("GetDo", channel); }
    QVariant GetAin(qint32 channel) override { return channelRead("GetAin", channel); }
    QVariant GetAout(qint32 channel) override { return channelRead("GetAout", channel); }
    QVariant GetPwm(qint32 channel) override { return channelRead("GetPwm", channel); }

    // The calls that a refresh which runs to its end makes, in order.
    static QStringList fullRefresh();

private:
    struct Held;

    void note(const QString &call);
    void failIfScripted(const QString &call) const;
    void record(const QString &call);
    // A call that talks to the unit: recorded, held if the test asked for it, then answered.
    QCoro::Task<QVariant> talk(QString call, QVariant fallback);
    QVariant channelRead(const char *name, qint32 channel);

    qint32 timeOut_ = 0;
    QString holdOn_;
    std::coroutine_handle<> held_;
    bool abandoned_ = false;
};
