// SPDX-License-Identifier: GPL-3.0-or-later
// A burst of event datagrams that arrives while a component call waits for a unit that does
// not answer: the call's wait keeps the socket drained, so on any kernel, whatever receive
// buffer it grants, every datagram is taken and the last one is the text shown.

#include "awaitcall.h"
#include "eventsocket.h"
#include "failure.h"
#include "failurenumbers.h"
#include "fixtures.h"
#include "modbuszd6152.h"

#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>
#include <thread>

class tst_EventBurst : public QObject
{
    Q_OBJECT

private slots:
    void burstDuringAPendingCallLosesNothing();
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

QTEST_GUILESS_MAIN(tst_EventBurst)
#include "tst_eventburst.moc"
