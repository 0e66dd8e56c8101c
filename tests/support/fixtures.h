// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests and the benchmarks set up alike: a unit simulator on an ephemeral loopback
// port, a free UDP port for the panel's events, the five settings of a panel that talks to a
// unit on loopback, and what a call's failure was.

#include "failure.h"
#include "simulator.h"

#include <QtGlobal>

// A unit on 127.0.0.1, port chosen by the system, its inputs still and no events of its own.
SimulatorOptions quietUnitOptions();

// A UDP port that was free a moment ago.
quint16 freeUdpPort();

// The five settings as the start-up dialog would leave them: the unit at 127.0.0.1 on
// unitPort, a 3 s polling interval, the timeout given, and a free event port.
void setLoopbackSettings(quint16 unitPort, qint32 timeOutMs);

// The failure a call throws; number 0 when it succeeds.
template<class Call> Failure failureFrom(Call &&call)
{
    try {
        call();
    } catch (const Failure &failure) {
        return failure;
    }
    return Failure(QString(), 0);
}

// The failure number a call throws, or 0 when it succeeds.
template<class Call> qint32 failureOf(Call &&call)
{
    return failureFrom(std::forward<Call>(call)).number();
}
