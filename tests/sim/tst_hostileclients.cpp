// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator under hostile clients: a well-behaved client keeps being served while another
// pipelines bad requests, never reads its replies, holds many silent or half-open connections
// or opens new ones in a storm; the connection limit and the idle timeout close the right
// connections; pipelined requests are answered in order; and the program serves and stops
// while nobody reads its log.

#include "awaitcall.h"
#include "connectstorm.h"
#include "fixtures.h"
#include "loopbacksocket.h"
#include "modbuszd6152.h"
#include "rawclient.h"
#include "simulator.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
quint16 portOf(const Simulator &sim)
{
    return static_cast<quint16>(sim.port());
}

// The first 9 bytes of a 12-byte status read: a request that never completes.
QByteArray partialRequest()
{
    return statusRead(1).left(9);
}

// New connections at a steady rate, each sending one status read as soon as it is up and
// then held, until the simulator closes it or a few hundred newer ones are open.
class ConnectStorm
{
public:
    ConnectStorm(quint16 port, int perSecond)
        : thread_([this, port, perSecond](std::stop_token stop) {
              runConnectStorm(stop, port, perSecond, 256, counts_);
          })
    {
    }

private:
    ConnectStormCounts counts_;
    std::jthread thread_;
};

// A client that keeps asking on one connection, back to back, until stopped.
class SteadyClient
{
public:
    explicit SteadyClient(quint16 port)
        : thread_([this, port](std::stop_token stop) {
              RawClient client(port);
              for (quint16 transaction = 0; !stop.stop_requested(); ++transaction)
                  ++(client.exchange(statusRead(transaction)).isEmpty() ? failed : answered);
          })
    {
    }

    std::atomic<int> answered = 0;
    std::atomic<int> failed = 0;

private:
    std::jthread thread_;
};
} // namespace

class tst_HostileClients : public QObject
{
    Q_OBJECT

private slots:
    void badCountsAreRefusedAtOnce_data();
    void badCountsAreRefusedAtOnce();
    void neverReadingClientIsNotRead();
    void heldConnectionsDoNotLockOthersOut_data();
    void heldConnectionsDoNotLockOthersOut();
    void programServesUnderALowOpenFileLimit();
    void connectionLimitClosesTheIdlest();
    void idleTimeoutClosesIdleClients();
    void pipelinedRequestsAreAnsweredInOrder();
    void connectStormLeavesWellBehavedClientsServed();
    void programServesWithItsOutputUnread();
};

void tst_HostileClients::badCountsAreRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("pdu");
    const auto row = [](const char *name, const char *hex) {
        QTest::newRow(name) << QByteArray::fromHex(hex);
    };
    row("read coils, count 0", "0100000000");
    row("read coils, count 2001", "01000007d1");
    row("read discrete inputs, count 0", "0200000000");
    row("read holding registers, count 126", "030000007e");
    row("read input registers, count 0", "0400000000");
    row("read input registers, count 126", "040000007e");
    row("write coils, count 0", "0f0000000000");
    row("write coils, count 1969", "0f000007b10100");
    row("write coils, byte count not the count's", "0f00000004020100");
    row("write registers, count 0", "100000000000");
    row("write registers, count 124", "100000007c020001");
    row("write registers, byte count not twice the count", "1000000002020001");
}

// libmodbus sleeps half a second before it refuses a bad count; twenty such requests would
// hold every client for ten seconds, twice the patience.
void tst_HostileClients::badCountsAreRefusedAtOnce()
{
    QFETCH(QByteArray, pdu);
    constexpr int requests = 20;
    Simulator sim(quietUnitOptions());
    RawClient hostile(portOf(sim));
    QByteArray burst;
    for (int i = 0; i < requests; ++i)
        burst += requestFrame(static_cast<quint16>(i), pdu);
    QVERIFY(hostile.send(burst + statusRead(requests)));

    QVERIFY(served(portOf(sim)));
    const QList<QByteArray> replies = hostile.readFrames(requests + 1);
    QCOMPARE(replies.size(), requests + 1);
    const QByteArray exception = QByteArray(1, char(pdu[0] | 0x80)) + char(3);
    for (int i = 0; i < requests; ++i)
        QCOMPARE(replies[i].toHex(), requestFrame(static_cast<quint16>(i), exception).toHex());
    QCOMPARE(replies[requests].size(), 7 + 2 + 62);
}

// A client that sends without reading is not read once its queue is full, so it cannot make
// the simulator grow; it is still served in order when it reads again.
void tst_HostileClients::neverReadingClientIsNotRead()
{
    constexpr qint64 plenty = 64 * 1024 * 1024;
    SimulatorOptions options = quietUnitOptions();
    options.maxPendingOutput = 4096;
    Simulator sim(options);
    RawClient hostile(portOf(sim), 4096);
    QByteArray stream;
    for (int i = 0; i < 4096; ++i)
        stream += statusRead(static_cast<quint16>(i));
    qint64 sent = 0;
    qint64 offset = 0;
    for (int refused = 0; refused < 50 && sent < plenty;) {
        const qint64 took = hostile.sendSome(stream.sliced(offset));
        sent += took;
        offset = (offset + took) % stream.size();
        refused = took > 0 ? 0 : refused + 1;
        if (took == 0)
            QTest::qWait(20);
    }
    QVERIFY2(sent < plenty, "the simulator kept reading a client that never reads");

    QVERIFY(served(portOf(sim)));
    const QList<QByteArray> replies = hostile.readFrames(100);
    QCOMPARE(replies.size(), 100);
    for (int i = 0; i < replies.size(); ++i)
        QCOMPARE(replies[i].left(2), requestFrame(static_cast<quint16>(i), QByteArray()).left(2));
}

void tst_HostileClients::heldConnectionsDoNotLockOthersOut_data()
{
    QTest::addColumn<QByteArray>("firstBytes");
    QTest::newRow("silent") << QByteArray();
    QTest::newRow("half-open, a request never completed") << partialRequest();
}

void tst_HostileClients::heldConnectionsDoNotLockOthersOut()
{
    QFETCH(QByteArray, firstBytes);
    constexpr int limit = 8;
    constexpr int held = 40;
    SimulatorOptions options = quietUnitOptions();
    options.maxClients = limit;
    Simulator sim(options);
    RawClient regular(portOf(sim));
    QVERIFY(!regular.exchange(statusRead(1)).isEmpty());
    // The regular client keeps asking while the others come, so none is idle longer than it.
    std::vector<std::unique_ptr<RawClient>> hostile;
    for (int i = 0; i < held; ++i) {
        hostile.push_back(std::make_unique<RawClient>(portOf(sim)));
        QVERIFY(hostile.back()->connected());
        QVERIFY(hostile.back()->send(firstBytes));
        QVERIFY(!regular.exchange(statusRead(static_cast<quint16>(i + 2))).isEmpty());
    }

    const auto closed = [&] {
        return std::count_if(hostile.begin(), hostile.end(),
                             [](const auto &client) { return client->closedByPeer(0); });
    };
    QTRY_COMPARE(closed(), held - (limit - 1));
    QVERIFY(!regular.exchange(statusRead(1)).isEmpty());
    QVERIFY(served(portOf(sim)));
    QVERIFY(sim.clientCount() <= limit);
}

// At the common open-file limit the program gets no descriptor for a new connection once
// enough are held; its connection limit keeps room, so new clients are still served.
void tst_HostileClients::programServesUnderALowOpenFileLimit()
{
    constexpr rlim_t openFiles = 64;
    QProcess program;
    program.setChildProcessModifier([] {
        const rlimit limit{openFiles, openFiles};
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    program.start(QStringLiteral(ZD6152_SIM_PROGRAM),
                  {"--port", "0", "--event-port", "0", "--seed", "1", "--max-clients", "1000"});
    QVERIFY(program.waitForStarted());
    QString output;
    const QRegularExpression listening(
        QStringLiteral("listening on 127\\.0\\.0\\.1 port (\\d+).*at most (\\d+) clients"));
    QRegularExpressionMatch match;
    QTRY_VERIFY((output += QString::fromUtf8(program.readAllStandardOutput()),
                 (match = listening.match(output)).hasMatch()));
    const auto port = static_cast<quint16>(match.captured(1).toUInt());
    QVERIFY(match.captured(2).toUInt() < openFiles);

    std::vector<std::unique_ptr<RawClient>> hostile;
    for (int i = 0; i < 2 * static_cast<int>(openFiles); ++i)
        hostile.push_back(std::make_unique<RawClient>(port));
    QVERIFY(served(port));
    program.terminate();
    QVERIFY(program.waitForFinished(Patience));
}

// At the limit a new connection closes the client idle longest, a new connection counting as
// active at its connect; once past its grace period, a connection that never sent a whole
// request goes first.
void tst_HostileClients::connectionLimitClosesTheIdlest()
{
    constexpr int grace = 300;
    SimulatorOptions options = quietUnitOptions();
    options.maxClients = 3;
    options.newConnectionGraceMs = grace;
    Simulator sim(options);
    RawClient first(portOf(sim));
    RawClient second(portOf(sim));
    QVERIFY(!first.exchange(statusRead(1)).isEmpty());
    QVERIFY(!second.exchange(statusRead(2)).isEmpty());
    RawClient silent(portOf(sim));
    QTRY_COMPARE(sim.clientCount(), 3);

    RawClient third(portOf(sim)); // the silent one is still new: the first is idle longest
    QVERIFY(!third.exchange(statusRead(3)).isEmpty());
    QVERIFY(first.closedByPeer());
    QVERIFY(!second.exchange(statusRead(4)).isEmpty());

    QTest::qWait(grace + 100);
    RawClient fourth(portOf(sim)); // now the silent one counts as silent
    QVERIFY(!fourth.exchange(statusRead(5)).isEmpty());
    QVERIFY(silent.closedByPeer());

    RawClient fifth(portOf(sim)); // the third is idle longest
    QVERIFY(!fifth.exchange(statusRead(6)).isEmpty());
    QVERIFY(third.closedByPeer());
    QVERIFY(!second.exchange(statusRead(7)).isEmpty());
    QVERIFY(!fourth.exchange(statusRead(8)).isEmpty());
    QCOMPARE(sim.clientCount(), 3);
}

// Idle clients are closed, silent and half-open ones included; one that waits for a reply
// later than the timeout gets it first.
void tst_HostileClients::idleTimeoutClosesIdleClients()
{
    SimulatorOptions options = quietUnitOptions();
    options.idleTimeoutMs = 200;
    Simulator sim(options);
    RawClient answered(portOf(sim));
    RawClient silent(portOf(sim));
    RawClient halfOpen(portOf(sim));
    QVERIFY(!answered.exchange(statusRead(1)).isEmpty());
    QVERIFY(halfOpen.send(partialRequest()));
    RawClient waiting(portOf(sim));
    sim.injectFault({SimulatorFault::Kind::Delay, 1000});
    QVERIFY(waiting.send(statusRead(2)));

    QVERIFY(answered.closedByPeer());
    QVERIFY(silent.closedByPeer());
    QVERIFY(halfOpen.closedByPeer());
    QCOMPARE(waiting.readFrames(1).size(), 1);
    QVERIFY(waiting.closedByPeer());
    QTRY_COMPARE(sim.clientCount(), 0);
    QVERIFY(served(portOf(sim)));
}

// The panel sends a status read and an identification request back to back; each is
// answered, in order, after the reply delay.
void tst_HostileClients::pipelinedRequestsAreAnsweredInOrder()
{
    SimulatorOptions options = quietUnitOptions();
    options.replyDelayMs = 100;
    Simulator sim(options);
    RawClient client(portOf(sim));
    QVERIFY(client.send(statusRead(1) + requestFrame(2, QByteArray::fromHex("2b0e0100"))));
    const QList<QByteArray> replies = client.readFrames(2);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies[0].left(2).toHex(), QByteArray("0001"));
    QCOMPARE(replies[0][7], char(0x04));
    QCOMPARE(replies[1].left(2).toHex(), QByteArray("0002"));
    QCOMPARE(replies[1][7], char(0x2b));
}

// At the connection limit, 15,000 new connections a second, each sending a request and then
// nothing, close one another, not a client that keeps asking; and a client that opens a new
// link for each refresh, as the panel does after each Connect, is served on each.
void tst_HostileClients::connectStormLeavesWellBehavedClientsServed()
{
    constexpr int limit = 32;
    constexpr int refreshes = 15;
    SimulatorOptions options = quietUnitOptions();
    options.maxClients = limit;
    std::atomic<int> evicted = 0;
    options.log = [&evicted](const std::string &line) {
        if (line.find("connection limit") != std::string::npos)
            ++evicted;
    };
    Simulator sim(options);
    {
        const SteadyClient steady(portOf(sim));
        QTRY_VERIFY(steady.answered > 0);
        const ConnectStorm storm(portOf(sim), 15000);
        QTRY_VERIFY(evicted > limit);

        ModbusZD6152 panel;
        panel.HostIP(QStringLiteral("127.0.0.1"));
        panel.HostPort(static_cast<qint32>(sim.port()));
        panel.TimeOut(3000);
        const int evictedBefore = evicted;
        for (int refresh = 0; refresh < refreshes; ++refresh)
            QCOMPARE(failureOf([&] {
                         awaitCall(panel.Connect());
                         awaitCall(panel.GetStatus());
                     }),
                     0);
        QVERIFY2(evicted > evictedBefore, "the storm stopped closing connections");
        QCOMPARE(steady.failed.load(), 0);
    }
    QVERIFY(served(portOf(sim)));
}

// With its standard output a pipe that nobody reads, the program logs thousands of connects
// without waiting for the pipe: it goes on serving, and stops on SIGTERM.
void tst_HostileClients::programServesWithItsOutputUnread()
{
    int output[2];
    QVERIFY(pipe2(output, O_CLOEXEC) == 0);
    QProcess program;
    program.setChildProcessModifier([write = output[1]] { dup2(write, STDOUT_FILENO); });
    program.start(QStringLiteral(ZD6152_SIM_PROGRAM),
                  {"--port", "0", "--event-port", "0", "--seed", "1"});
    QVERIFY(program.waitForStarted());
    ::close(output[1]);
    // Only the first line is read, for the port.
    QByteArray first;
    while (!first.contains('\n')) {
        pollfd watch{output[0], POLLIN, 0};
        char byte = 0;
        QVERIFY(poll(&watch, 1, Patience) == 1 && ::read(output[0], &byte, 1) == 1);
        first += byte;
    }
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("port (\\d+)")).match(QString::fromUtf8(first));
    QVERIFY2(match.hasMatch(), first.constData());
    const auto port = static_cast<quint16>(match.captured(1).toUInt());

    for (int i = 0; i < 3000; ++i)
        QVERIFY(RawClient(port).connected());
    int unread = 0;
    QTRY_VERIFY((ioctl(output[0], FIONREAD, &unread), unread > 32 * 1024));
    QVERIFY(served(port));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(Patience));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    ::close(output[0]);
}

QTEST_GUILESS_MAIN(tst_HostileClients)
#include "tst_hostileclients.moc"
