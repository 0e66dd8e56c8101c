// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A component that passes every operation to the one it holds. Each operation goes through
// the hook of its kind, named as the interface names it, and the hooks only run it; the
// benchmarks' wrappers derive from this and override the hooks whose calls they change. A new
// operation is one more forward here, through the hook of its kind.

#include "zd6152.h"

#include <functional>
#include <memory>

class ForwardingZD6152 : public ZD6152
{
public:
    // A wrapper that makes its inner component elsewhere passes none and sets inner_ itself.
    explicit ForwardingZD6152(std::unique_ptr<ZD6152> inner);

    QCoro::Task<QVariant> DevInfo1() override;
    QCoro::Task<QVariant> DevInfo2() override;
    QCoro::Task<QVariant> DevInfo3() override;
    void HostIP(const QString &host) override;
    void HostPort(qint32 port) override;
    void TimeOut(qint32 milliseconds) override;
    QVariant TimeOut() override;
    QCoro::Task<> Connect() override;
    QCoro::Task<> GetStatus() override;
    QCoro::Task<> SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4) override;
    QCoro::Task<> SetAout(qint32 aout1, qint32 aout2) override;
    QCoro::Task<> SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3) override;
    QVariant GetDi(qint32 channel) override;
    QVariant GetDiCnt(qint32 channel) override;
    QVariant GetDo(qint32 channel) override;
    QVariant GetAin(qint32 channel) override;
    QVariant GetAout(qint32 channel) override;
    QVariant GetPwm(qint32 channel) override;

protected:
    // One operation of the inner component, bound to its arguments.
    using Fetch = std::function<QCoro::Task<QVariant>()>;
    using Command = std::function<QCoro::Task<>()>;
    using Put = std::function<void()>;
    using Read = std::function<QVariant()>;

    // Talks to the unit and gives a value: the identification texts.
    virtual QCoro::Task<QVariant> fetch(const char *name, Fetch call);
    // Talks to the unit: Connect, GetStatus and the output commands.
    virtual QCoro::Task<> command(const char *name, Command call);
    // Puts a setting: the address, the port, the timeout.
    virtual void put(const char *name, const Put &call);
    // Reads back a setting: the timeout.
    virtual QVariant readSetting(const char *name, const Read &call);
    // Reads a channel from the state the last GetStatus fetched.
    virtual QVariant readChannel(const char *name, const Read &call);

    std::unique_ptr<ZD6152> inner_;
};
