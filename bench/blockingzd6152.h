// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The device component waiting the way the window waited before its calls ran a local event
// loop: the real component lives on a thread of its own, and every call that may talk to the
// unit or touches the link runs there while the calling (UI) thread blocks, handling no events
// until the call has returned. A Failure thrown on that thread is thrown again on the
// caller's. The benchmarks put it beside the real component to measure what the live waiting
// gains and what it costs.

#include "zd6152.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

class ModbusZD6152;

class BlockingZD6152 final : public ZD6152
{
public:
    BlockingZD6152();
    ~BlockingZD6152() override;
    BlockingZD6152(const BlockingZD6152 &) = delete;
    BlockingZD6152 &operator=(const BlockingZD6152 &) = delete;

    QVariant DevInfo1() override;
    QVariant DevInfo2() override;
    QVariant DevInfo3() override;
    void HostIP(const QString &host) override;
    void HostPort(qint32 port) override;
    void TimeOut(qint32 milliseconds) override;
    QVariant TimeOut() override;
    void Connect() override;
    void GetStatus() override;
    void SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4) override;
    void SetAout(qint32 aout1, qint32 aout2) override;
    void SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3) override;
    QVariant GetDi(qint32 channel) override;
    QVariant GetDiCnt(qint32 channel) override;
    QVariant GetDo(qint32 channel) override;
    QVariant GetAin(qint32 channel) override;
    QVariant GetAout(qint32 channel) override;
    QVariant GetPwm(qint32 channel) override;

private:
    // Runs call on the component's thread and blocks until it has returned.
    void onWorker(const std::function<void()> &call);
    QVariant readOnWorker(QVariant (ModbusZD6152::*read)());

    QThread thread_;
    QObject worker_; // lives in thread_; the calls run in its context
    std::unique_ptr<ModbusZD6152> inner_;
};
