// SPDX-License-Identifier: GPL-3.0-or-later
// The unit simulator: its inputs, its events, its answers to raw requests, several clients at
// once, and the program's start and clean stop.

#include "awaitcall.h"
#include "deviceid.h"
#include "failure.h"
#include "fixtures.h"
#include "modbusframes.h"
#include "modbuszd6152.h"
#include "simulator.h"
#include "unitmodel.h"

#include <csignal>
#include <latch>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

using namespace RegisterMap;

namespace {
// The port is the one the simulator reports or prints, since the tests let the system choose it.
// Call this in the thread that will wait on the component, as severalClientsAtOnce does inside its
// workers. The caller owns the result, and destroying it ends the link, which
// programStartsAndStops waits to see.
std::unique_ptr<ModbusZD6152> componentFor(unsigned port)
{
    auto component = std::make_unique<ModbusZD6152>();
    component->HostIP(QStringLiteral("127.0.0.1"));
    component->HostPort(static_cast<qint32>(port));
    component->TimeOut(2000);
    return component;
}

// A request frame with transaction 7 and unit 1 around the PDU given in hex.
QByteArray requestFrame(const char *pduHex)
{
    // The leading :: is needed: an unqualified name here would find this one-argument function
    // first and hide the global helper. Expected replies are built the same way, so they match
    // only if the simulator repeats transaction 7 and unit 1.
    return ::requestFrame(7, QByteArray::fromHex(pduHex));
}
} // namespace

// Qt Test runs the private slots in turn, and a slot ending in _data fills the rows for the slot
// of the same name. Tests build their own model, simulator or process, so no state passes between
// them. They go from the bare UnitModel, through a Simulator in this process reached over loopback
// sockets, to the separate simulator program.
class tst_Simulator : public QObject
{
    Q_OBJECT

private slots:
    void oneEventPerContactInputChange();
    void countersCountRisingEdges();
    void movementFollowsTheSeed();
    void answersRawRequests_data();
    void answersRawRequests();
    void closesAConnectionThatIsNotModbus();
    void severalClientsAtOnce();
    void programStartsAndStops_data();
    void programStartsAndStops();
    void programHelp();
};

// Contact inputs are numbered from 1 here, so 3 is reported as DI3, while
// UnitModel::setContactInput counts from 0.
void tst_Simulator::oneEventPerContactInputChange()
{
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    SimulatorOptions options = quietUnitOptions();
    // The receiver has to be bound first, because its port is chosen by the system and goes into
    // the options the simulator is built from.
    options.eventPort = receiver.localPort();
    Simulator sim(options);

    sim.setContactInput(3, true);
    sim.setContactInput(3, true); // no change, no event
    sim.setContactInput(3, false);
    sim.setContactInput(5, true);
    QStringList events;
    QTRY_VERIFY(([&] {
        while (receiver.hasPendingDatagrams())
            events << QString::fromUtf8(receiver.receiveDatagram().data());
        return events.size() >= 3;
    }()));
    // An event for the repeated ON would stand second in the list and fail this comparison.
    // Switching off reports the count without raising it.
    QCOMPARE(events, (QStringList{"DI3 ON CNT3=1", "DI3 OFF CNT3=1", "DI5 ON CNT5=1"}));
}

void tst_Simulator::countersCountRisingEdges()
{
    UnitModel model(1);
    // Starting at the maximum shows the wrap: the next rising edge gives 0 and the one after it 1.
    // The repeated ON returns no event, and the falling edge keeps the count.
    model.image.counter[0] = CounterMax;
    QCOMPARE(model.setContactInput(0, true), std::optional<std::string>("DI1 ON CNT1=0"));
    QVERIFY(!model.setContactInput(0, true));
    QCOMPARE(model.setContactInput(0, false), std::optional<std::string>("DI1 OFF CNT1=0"));
    model.setContactInput(0, true);
    QCOMPARE(model.image.counter[0], 1);
    QCOMPARE(model.image.counter[1], 0);
}

void tst_Simulator::movementFollowsTheSeed()
{
    // Two models with seed 42 must give equal events at each step, while seed 43 has to differ in
    // its image at least once in 300 steps.
    UnitModel first(42), second(42), other(43);
    std::array<int, DiChannels> rises{};
    bool differs = false;
    for (int step = 0; step < 300; ++step) {
        const std::vector<std::string> events = first.step();
        QCOMPARE(second.step(), events);
        other.step();
        differs = differs || other.image != first.image;
        for (const std::string &event : events)
            if (event.find(" ON ") != std::string::npos)
                ++rises[event[2] - '1'];
        for (const qint16 value : first.image.ain)
            QVERIFY(value >= -10000 && value <= 10000);
    }
    QVERIFY(differs);
    for (int i = 0; i < DiChannels; ++i) {
        QVERIFY(rises[i] > 0);
        // The counters of a new model start at 0, so after the run they must equal the ON events
        // counted from the text.
        QCOMPARE(first.image.counter[i], rises[i]);
    }
}

// Rows hold a request and the full expected reply. A refusal is the function code plus 0x80 and an
// exception code: reading 0x20 = 32 input registers, one more than the 31 of the map, turns 04
// into 84 with code 02. PWM output is accepted at 0x2710 = 10000 and refused with 03 at 0x2711 =
// 10001.
void tst_Simulator::answersRawRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("coils") << requestFrame("0100000004") << requestFrame("010100");
    // The data byte 02 has bit 1 set, which is contact input 2, switched on in answersRawRequests
    // before the request is sent.
    QTest::newRow("discrete inputs") << requestFrame("0200000006") << requestFrame("020102");
    QTest::newRow("holding registers")
        << requestFrame("0300000005") << requestFrame("030a00000000000000000000");
    QTest::newRow("one input register past the map") << requestFrame("040000"
                                                                     "0020")
                                                     << requestFrame("8402");
    QTest::newRow("relay 5") << requestFrame("050004ff00") << requestFrame("8502");
    QTest::newRow("coil value 0x1234") << requestFrame("0500001234") << requestFrame("8503");
    QTest::newRow("analog output 256") << requestFrame("0600000100") << requestFrame("8603");
    QTest::newRow("PWM output 10001") << requestFrame("0600042711") << requestFrame("8603");
    QTest::newRow("PWM output 10000") << requestFrame("0600042710") << requestFrame("0600042710");
    // The values 1, 2 and 10001 go to registers 2 to 4. The last one alone makes the whole request
    // fail.
    QTest::newRow("several registers, one too large")
        << requestFrame("100002000306000100022711") << requestFrame("9003");
    QTest::newRow("several registers")
        << requestFrame("100000000204000100ff") << requestFrame("1000000002");
    QTest::newRow("request with a missing byte")
        << requestFrame("04000000") << requestFrame("8403");
    QTest::newRow("report server id") << requestFrame("11") << requestFrame("9101");
    QTest::newRow("mask write register") << requestFrame("160000ffff0000") << requestFrame("9601");
    QTest::newRow("identification") << requestFrame("2b0e0402")
                                    << requestFrame("2b0e0481000001020531"
                                                    "2e302e30");
}

void tst_Simulator::answersRawRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    Simulator sim(quietUnitOptions());
    sim.setContactInput(2, true);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(sim.port()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write(request);
    QByteArray answer;
    // TCP may deliver the reply in pieces, so reading goes on until the expected length is there.
    // A shorter answer ends the loop after 5 seconds without data and then fails the comparison.
    while (answer.size() < reply.size() && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    QCOMPARE(answer.toHex(), reply.toHex());
    // Refused requests count as well, including the one with a missing byte.
    QCOMPARE(sim.requestCount(), 1);
}

void tst_Simulator::closesAConnectionThatIsNotModbus()
{
    Simulator sim(quietUnitOptions());
    const auto component = componentFor(sim.port());
    awaitCall(component->GetStatus());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(sim.port()));
    QVERIFY(socket.waitForConnected(5000));
    // Where Modbus TCP has its protocol identifier, which must be 0, this text has the bytes "T ".
    socket.write("GET / HTTP/1.0\r\n\r\n");
    QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    awaitCall(component->GetStatus());
    // Identification and status make 2, the second status read 1. The text is not counted, and a
    // reconnect of the component would have added another identification.
    QCOMPARE(sim.requestCount(), 3); // the first status read carries the identification along
}

void tst_Simulator::severalClientsAtOnce()
{
    constexpr int clients = 4;
    constexpr int refreshes = 50;
    Simulator sim(quietUnitOptions());
    // Each client is a component of its own thread, whose event loop it waits in; all are connected
    // before any of them refreshes.
    std::latch connected(clients);
    std::atomic<int> failures = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(QThread::create([&, i] {
            try {
                const auto component = componentFor(sim.port());
                awaitCall(component->GetStatus());
                connected.arrive_and_wait();
                for (int refresh = 0; refresh < refreshes; ++refresh) {
                    awaitCall(component->GetStatus());
                    // -1 leaves an output alone. Client 0 writes the first output and client 1 the
                    // second, while clients 2 and 3 pass three times -1, which sends no request.
                    awaitCall(component->SetPwm(i == 0 ? refresh : -1, i == 1 ? refresh : -1, -1));
                }
            } catch (const Failure &) {
                ++failures;
            }
        }));
    for (const auto &thread : threads)
        thread->start();
    for (const auto &thread : threads)
        thread->wait();
    QCOMPARE(failures.load(), 0);
    // The first status read of each link carries the identification request along; no link
    // was opened twice.
    QCOMPARE(sim.requestCount(), 2 * clients + clients * refreshes + 2 * refreshes);
    // Both writers end at 49. A write that also carried an old value for the other output could
    // undo the other client's work.
    QCOMPARE(sim.image().pwm, (std::array<qint16, 3>{refreshes - 1, refreshes - 1, 0}));

    const auto component = componentFor(sim.port());
    awaitCall(component->GetStatus());
    // GetPwm counts from 1, so 2 is pwm[1], written by client 1 and read here over a new link.
    QCOMPARE(component->GetPwm(2), QVariant(refreshes - 1));
}

void tst_Simulator::programStartsAndStops_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");
    QTest::newRow("Ctrl-C") << SIGINT << QStringLiteral("SIGINT");
    QTest::newRow("SIGTERM") << SIGTERM << QStringLiteral("SIGTERM");
}

void tst_Simulator::programStartsAndStops()
{
    QFETCH(int, signal);
    QFETCH(QString, name);
    QProcess program;
    // Port 0 lets the system choose, so the real port has to be taken from the program's output.
    program.start(QStringLiteral(ZD6152_SIM_PROGRAM),
                  {"--port", "0", "--event-port", "0", "--seed", "5", "--delay", "1"});
    QVERIFY(program.waitForStarted());
    QString output;
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1 port (\\d+)"));
    QRegularExpressionMatch match;
    // Reading consumes the output, so it is collected and the whole text searched again at each
    // try; the line may arrive in parts. The outer parentheses keep the macro from splitting at
    // the comma.
    QTRY_VERIFY((output += QString::fromUtf8(program.readAllStandardOutput()),
                 (match = listening.match(output)).hasMatch()));
    {
        const auto component = componentFor(match.captured(1).toUInt());
        awaitCall(component->GetStatus());
        QCOMPARE(awaitCall(component->DevInfo2()), QVariant(QStringLiteral("ZD6152")));
    }
    QTRY_VERIFY((output += QString::fromUtf8(program.readAllStandardOutput()),
                 output.contains(QStringLiteral("disconnected"))));
    QVERIFY(output.contains(
        QRegularExpression(QStringLiteral("client 127\\.0\\.0\\.1:\\d+ connected"))));

    ::kill(static_cast<pid_t>(program.processId()), signal);
    QVERIFY(program.waitForFinished(10000));
    // A process ended by the signal itself would not report NormalExit, so the program has to
    // catch it and return 0.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    output += QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY(output.contains(QStringLiteral("stopping on ") + name));
}

void tst_Simulator::programHelp()
{
    QProcess program;
    program.start(QStringLiteral(ZD6152_SIM_PROGRAM), {"--help"});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitCode(), 0);
    const QString help = QString::fromUtf8(program.readAllStandardOutput());
    for (const char *option : {"--address", "--port", "--event-address", "--event-port", "--delay",
                               "--seed", "--replay", "--speed", "--loop"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    // The example records with the panel and replays with the simulator.
    QVERIFY(help.contains(QStringLiteral("zd6152-panel --log site.csv\n")));
    QVERIFY(help.contains(QStringLiteral("zd6152-sim --replay site.csv")));
}

// The sockets, the process and the QTRY waits need an event loop, hence a main with a core
// application but no GUI.
QTEST_GUILESS_MAIN(tst_Simulator)
#include "tst_simulator.moc"
