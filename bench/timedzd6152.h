// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A component that passes every call to the one it wraps and records, by operation name, how
// long the longest call took and how the last one ended, so that a benchmark can see each
// call a handler makes.

#include "zd6152.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

struct CallRecord
{
    int calls = 0;
    double longestMs = 0;
    std::optional<qint32> lastFailure; // the failure number the last call threw, if any
};

using CallRecords = std::map<std::string, CallRecord>;

class TimedZD6152 final : public ZD6152
{
public:
    TimedZD6152(std::unique_ptr<ZD6152> inner, CallRecords &records);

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
    template<typename Call> auto timed(const char *name, Call call);

    std::unique_ptr<ZD6152> inner_;
    CallRecords &records_;
};
