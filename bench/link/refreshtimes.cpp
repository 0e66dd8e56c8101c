// SPDX-License-Identifier: GPL-3.0-or-later
#include "refreshtimes.h"

#include "awaitcall.h"
#include "modbuszd6152.h"

#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <QTest>
#include <sys/socket.h>

using Clock = std::chrono::steady_clock;

namespace {
// Turns TCP_NODELAY off on this process's connection to 127.0.0.1:port, the component's link.
void clearNoDelayTo(std::uint16_t port)
{
    // Every descriptor number below 1024 is tried. getpeername fails for closed numbers, plain
    // files and unconnected sockets, which are passed over. A socket accepted by the unit in this
    // same process has the client's port as its peer, not the unit's, so it keeps its setting.
    const int off = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) == 0 &&
            peer.sin_family == AF_INET && ntohs(peer.sin_port) == port)
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &off, sizeof off);
    }
}

// The status and the texts are awaited one after the other; the 25 channel reads (12 + 8 + 5) are
// plain calls that return without being awaited.
void refresh(ModbusZD6152 &unit)
{
    awaitCall(unit.GetStatus());
    awaitCall(unit.DevInfo1());
    awaitCall(unit.DevInfo2());
    awaitCall(unit.DevInfo3());
    for (qint32 channel = 1; channel <= 6; ++channel) {
        unit.GetDi(channel);
        unit.GetDiCnt(channel);
    }
    for (qint32 channel = 1; channel <= 4; ++channel) {
        unit.GetDo(channel);
        unit.GetAin(channel);
    }
    for (qint32 channel = 1; channel <= 3; ++channel) {
        if (channel <= 2)
            unit.GetAout(channel);
        unit.GetPwm(channel);
    }
}
} // namespace

// Makes count + 1 passes and leaves the first out of the figures: a count of 50 gives 51 passes
// and 50 times.
std::vector<double> refreshTimes(std::uint16_t port, RefreshKind kind, bool clearNoDelay, int count)
{
    ModbusZD6152 unit;
    unit.HostIP(QStringLiteral("127.0.0.1"));
    unit.HostPort(port);
    unit.TimeOut(5000);
    std::vector<double> times;
    for (int i = 0; i <= count; ++i) {
        // TextsRead connects once; AfterConnect connects before every pass. TCP_NODELAY belongs to
        // the socket, so it is cleared again after each Connect.
        if (i == 0 || kind == RefreshKind::AfterConnect) {
            awaitCall(unit.Connect());
            if (clearNoDelay)
                clearNoDelayTo(port);
        }
        if (i == 0 && kind == RefreshKind::TextsRead) {
            refresh(unit); // reads the texts
            continue;
        }
        // The pause and any Connect lie before the clock starts, so only the refresh is timed.
        QTest::qWait(5);
        const auto start = Clock::now();
        refresh(unit);
        if (i > 0)
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}
