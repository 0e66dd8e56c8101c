// SPDX-License-Identifier: GPL-3.0-or-later
// A burst of event datagrams that arrives while the UI thread is blocked: the socket's raised
// receive buffer keeps every one, and the box ends on the last.

#include "eventsocket.h"

#include <QFile>
#include <QTest>
#include <QUdpSocket>
#include <thread>

class tst_EventBurst : public QObject
{
    Q_OBJECT

private slots:
    void burstWhileBlockedLosesNothing();
};

void tst_EventBurst::burstWhileBlockedLosesNothing()
{
    // The socket asks for a 4 MiB receive buffer; a kernel that caps it lower keeps only part
    // of the burst, whatever the panel does.
    QFile limit(QStringLiteral("/proc/sys/net/core/rmem_max"));
    if (limit.open(QIODevice::ReadOnly) && limit.readAll().trimmed().toLongLong() < 4194304)
        QSKIP("net.core.rmem_max is below 4 MiB here, so the kernel drops part of the burst");

    constexpr int burst = 2000;
    EventSocket socket;
    QString text;
    int notifications = 0;
    QObject::connect(&socket, &EventSocket::DataArrival, &socket, [&] {
        text = socket.GetData();
        ++notifications;
    });
    socket.Protocol(EventSocket::sckUDPProtocol);
    socket.Bind(0);
    const quint16 port = socket.localPort();

    std::thread sender([port] {
        QUdpSocket udp;
        for (int i = 1; i <= burst; ++i)
            udp.writeDatagram(QByteArray("event ") + QByteArray::number(i), QHostAddress::LocalHost,
                              port);
    });
    // The UI thread is busy in a blocking call while the burst arrives.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    sender.join();
    QTRY_COMPARE(socket.receivedCount(), burst);
    QCOMPARE(text, QStringLiteral("event 2000"));
    QVERIFY(notifications < burst);
}

QTEST_GUILESS_MAIN(tst_EventBurst)
#include "tst_eventburst.moc"
