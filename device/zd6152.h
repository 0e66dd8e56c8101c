// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The device control component as the panel sees it: every operation the windows call, under
// the component's own names. Results come as QVariant, because the panel takes every value
// through its own conversion; a failed call throws Failure (description + number).
//
// The operations that talk to the unit are coroutines: the caller co_awaits them, and the
// thread's event loop runs until the unit has answered or the reply timeout has passed, so
// nothing ever waits on the caller's thread. The settings and the channel reads never talk to
// the unit: they return at once, the channel reads from the state the last GetStatus fetched.
//
// Destroying the component ends every call still under way: each fails as abandoned before
// the destructor returns, so no caller is left waiting for an answer that cannot come.
//
// Channels are numbered from 1. Output commands take one value per channel of their kind, and
// -1 leaves that channel as it is.

#include "unitchannels.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

class ZD6152
{
public:
    // How many channels of each kind the unit has.
    static constexpr int AinChannels = UnitChannels::Ain;
    static constexpr int DiChannels = UnitChannels::Di;
    static constexpr int DoChannels = UnitChannels::Do;
    static constexpr int AoutChannels = UnitChannels::Aout;
    static constexpr int PwmChannels = UnitChannels::Pwm;
    static constexpr int OutputChannels = AoutChannels + PwmChannels; // analog, then PWM

    virtual ~ZD6152() = default;

    // Identification texts, read from the unit.
    virtual QCoro::Task<QVariant> DevInfo1() = 0;
    virtual QCoro::Task<QVariant> DevInfo2() = 0;
    virtual QCoro::Task<QVariant> DevInfo3() = 0;

    // Where the unit is. A new address or port applies from the next call on.
    virtual void HostIP(const QString &host) = 0;
    virtual void HostPort(qint32 port) = 0;

    // Reply timeout in milliseconds; reads back the last value put.
    virtual void TimeOut(qint32 milliseconds) = 0;
    virtual QVariant TimeOut() = 0;

    // Opens the link to the unit anew.
    virtual QCoro::Task<> Connect() = 0;

    // Fetches the unit's whole state; the channel reads below show that state.
    virtual QCoro::Task<> GetStatus() = 0;

    // Relays 1 to 4: 1 on, 0 off, -1 unchanged. The references must outlive the call.
    virtual QCoro::Task<> SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4) = 0;
    // Analog outputs 1 and 2: 0 to 255, or -1 unchanged.
    virtual QCoro::Task<> SetAout(qint32 aout1, qint32 aout2) = 0;
    // PWM outputs 1 to 3: 0 to 10000, or -1 unchanged.
    virtual QCoro::Task<> SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3) = 0;

    virtual QVariant GetDi(qint32 channel) = 0;    // contact input 1 to 6: 1 = on
    virtual QVariant GetDiCnt(qint32 channel) = 0; // pulse counter 1 to 6
    virtual QVariant GetDo(qint32 channel) = 0;    // relay 1 to 4: 1 = on
    virtual QVariant GetAin(qint32 channel) = 0;   // analog input 1 to 4
    virtual QVariant GetAout(qint32 channel) = 0;  // analog output 1, 2
    virtual QVariant GetPwm(qint32 channel) = 0;   // PWM output 1 to 3
};
