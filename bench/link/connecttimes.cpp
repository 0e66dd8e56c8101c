// SPDX-License-Identifier: GPL-3.0-or-later
#include "connecttimes.h"

#include "awaitcall.h"
#include "failure.h"
#include "fixedresolver.h"
#include "modbuszd6152.h"

#include <chrono>

using Clock = std::chrono::steady_clock;

// Times count Connects in a row on one component. Each attempt adds one figure, to milliseconds or
// to failedMs, so the sizes of the two lists add up to count: with 20 attempts and 2 failures they
// hold 18 and 2.
ConnectFigures connectTimes(const QList<QHostAddress> &addresses, std::uint16_t port, int count,
                            int timeoutMs)
{
    ModbusZD6152 unit(std::make_unique<FixedResolver>(addresses));
    // The resolver ignores the name and gives its own addresses, so this name needs no DNS entry.
    unit.HostIP(QStringLiteral("unit.example"));
    unit.HostPort(port);
    unit.TimeOut(timeoutMs);
    ConnectFigures figures;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        bool connected = true;
        try {
            awaitCall(unit.Connect());
        } catch (const Failure &) {
            // A Failure is a result here and its time is kept as well; other exceptions leave the
            // function.
            connected = false;
        }
        (connected ? figures.milliseconds : figures.failedMs)
            .push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return figures;
}
