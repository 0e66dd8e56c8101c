// SPDX-License-Identifier: GPL-3.0-or-later
// A burst of event datagrams that arrives while a component call waits for a unit that does
// not answer: the call's wait keeps the socket drained, so on any kernel, whatever receive
// buffer it grants, every datagram is taken and the last one is the text shown. And senders
// that flood the port faster than it is read do not hold the event loop.

#include "awaitcall.h"
#include "eventsocket.h"
#include "failure.h"
#include "failurenumbers.h"
#include "fixtures.h"
#include "modbuszd6152.h"

#include <atomic>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <thread>
#include <vector>

class tst_EventBurst : public QObject
{
    Q_OBJECT

private slots:
    void burstDuringAPendingCallLosesNothing();
    void floodingSendersLeaveTheLoopLive();
};

void tst_EventBurst::burstDuringAPendingCallLosesNothing()
{
    constexpr int burst = 2000;
    EventSocket socket;
    QString text;
    QObject::connect(&socket, &EventSocket::DataArrival, &socket, [&] { text = socket.GetData(); });
    socket.Protocol(EventSocket::sckUDPProtocol);
    const quint16 port = freeUdpPort();
    socket.Bind(port);
    qInfo("receive buffer granted: %d bytes", socket.receiveBufferBytes());

    QTcpServer deaf; // accepts, never answers
    QVERIFY(deaf.listen(QHostAddress::LocalHost));
    ModbusZD6152 component;
    component.HostIP(QStringLiteral("127.0.0.1"));
    component.HostPort(deaf.serverPort());
    component.TimeOut(1500);

    std::thread sender([port] {
        QUdpSocket udp;
        for (int i = 1; i <= burst; ++i) {
            udp.writeDatagram(QByteArray("event ") + QByteArray::number(i), QHostAddress::LocalHost,
                              port);
            if (i % 100 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    qint32 number = 0;
    try {
        awaitCall(component.GetStatus());
    } catch (const Failure &failure) {
        number = failure.number();
    }
    sender.join();
    QCOMPARE(number, FailureNumber::TimedOut);
    QCOMPARE(socket.receivedCount(), burst);
    QCOMPARE(text, QStringLiteral("event 2000"));
}

// Four senders flood the port until a timer of the receiving thread has ticked ten times. Were
// the socket read until nothing waits, the thread would stay in it while the flood lasts and
// the senders would stop at their cap instead.
void tst_EventBurst::floodingSendersLeaveTheLoopLive()
{
    constexpr int senders = 4;
    constexpr int cap = 1'000'000; // datagrams per sender
    EventSocket socket;
    qint64 taken = 0;
    QObject::connect(&socket, &EventSocket::DataArrival, &socket, [&] {
        socket.GetData();
        taken += socket.batch().size();
    });
    socket.Protocol(EventSocket::sckUDPProtocol);
    const quint16 port = freeUdpPort();
    socket.Bind(port);

    std::atomic<bool> live = false;
    std::atomic<int> cappedSenders = 0;
    std::vector<std::thread> flood;
    for (int s = 0; s < senders; ++s)
        flood.emplace_back([&, port] {
            QUdpSocket udp;
            int sent = 0;
            while (!live && sent < cap)
                sent += udp.writeDatagram("DI1 ON", QHostAddress::LocalHost, port) > 0;
            cappedSenders += sent >= cap;
        });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] { live = ++ticks >= 10; });
    timer.start(10);
    QTRY_VERIFY_WITH_TIMEOUT(live, 120000);
    for (std::thread &sender : flood)
        sender.join();
    QCOMPARE(cappedSenders.load(), 0);
    QVERIFY(taken > 0);
}

QTEST_GUILESS_MAIN(tst_EventBurst)
#include "tst_eventburst.moc"
