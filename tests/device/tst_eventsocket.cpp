// SPDX-License-Identifier: GPL-3.0-or-later
// The event channel over loopback: what the socket takes of bursts, large and non-UTF-8
// datagrams, and how binding fails and recovers.

#include "eventsocket.h"
#include "failure.h"
#include "failurenumbers.h"
#include "fixtures.h"

#include <QTest>
#include <QUdpSocket>

namespace {
// Collects what a panel would show and log: the text GetData returns on each notification,
// and every datagram it took.
struct Receiver
{
    EventSocket socket;
    QString text;
    QList<EventDatagram> taken;
    int notifications = 0;

    explicit Receiver(qint32 port = freeUdpPort())
    {
        QObject::connect(&socket, &EventSocket::DataArrival, &socket, [this] {
            text = socket.GetData();
            taken += socket.batch();
            ++notifications;
        });
        socket.Protocol(EventSocket::sckUDPProtocol);
        socket.Bind(port);
    }
};

void send(const QByteArray &bytes, quint16 port)
{
    QUdpSocket sender;
    QCOMPARE(sender.writeDatagram(bytes, QHostAddress::LocalHost, port), bytes.size());
}
} // namespace

class tst_EventSocket : public QObject
{
    Q_OBJECT

private slots:
    void secondDatagramReplacesFirst();
    void burstIsTakenWholeInOrder();
    void largestDatagram();
    void notUtf8OverLoopback();
    void portInUseFails_data();
    void portInUseFails();
    void portOutOfRangeFails_data();
    void portOutOfRangeFails();
    void closeAndBindAgain();
    void onlyUdp();
};

void tst_EventSocket::secondDatagramReplacesFirst()
{
    Receiver receiver;
    send("first", receiver.socket.localPort());
    send("second", receiver.socket.localPort());
    QTRY_COMPARE(receiver.socket.receivedCount(), 2);
    QCOMPARE(receiver.text, QStringLiteral("second"));
}

// More than one batch waiting: every datagram is taken, oldest first, in batches of at most
// MaxBatch, and the text returned is the newest taken.
void tst_EventSocket::burstIsTakenWholeInOrder()
{
    constexpr int burst = int(EventSocket::MaxBatch) + 44;
    Receiver receiver;
    QUdpSocket sender;
    for (int i = 1; i <= burst; ++i)
        QVERIFY(sender.writeDatagram(QByteArray::number(i), QHostAddress::LocalHost,
                                     receiver.socket.localPort()) > 0);
    QTRY_COMPARE(receiver.taken.size(), burst);
    QVERIFY(receiver.notifications >= 2);
    QCOMPARE(receiver.text, QString::number(burst));
    for (int i = 0; i < burst; ++i) {
        QCOMPARE(receiver.taken[i].text, QString::number(i + 1));
        if (i > 0)
            QVERIFY(receiver.taken[i - 1].takenMsecs <= receiver.taken[i].takenMsecs);
    }
}

void tst_EventSocket::largestDatagram()
{
    Receiver receiver;
    QByteArray bytes(65507, 'x');
    bytes.back() = 'z';
    send(bytes, receiver.socket.localPort());
    QTRY_COMPARE(receiver.socket.receivedCount(), 1);
    QCOMPARE(receiver.text.size(), 65507);
    QCOMPARE(receiver.text.back(), u'z');
}

void tst_EventSocket::notUtf8OverLoopback()
{
    Receiver receiver;
    send("\x83\x43\x83\x78\x83\x93\x83\x67", receiver.socket.localPort());
    QTRY_COMPARE(receiver.text, QStringLiteral("イベント"));
}

void tst_EventSocket::portInUseFails_data()
{
    QTest::addColumn<QHostAddress>("taken");
    QTest::newRow("on any address") << QHostAddress(QHostAddress::Any);
    QTest::newRow("on 127.0.0.1") << QHostAddress(QHostAddress::LocalHost);
}

void tst_EventSocket::portInUseFails()
{
    QFETCH(QHostAddress, taken);
    QUdpSocket other;
    QVERIFY(other.bind(taken, 0));
    EventSocket socket;
    try {
        socket.Bind(other.localPort());
        QFAIL("binding a port in use succeeded");
    } catch (const Failure &failure) {
        QCOMPARE(failure.number(), FailureNumber::AddressInUse);
        QVERIFY(failure.description().contains(QString::number(other.localPort())));
    }
    // The failed socket is usable on another port.
    socket.Bind(freeUdpPort());
    QVERIFY(socket.localPort() != 0);
}

void tst_EventSocket::portOutOfRangeFails_data()
{
    QTest::addColumn<qint32>("port");
    QTest::newRow("-1") << -1;
    QTest::newRow("0, which would bind a random port") << 0;
    QTest::newRow("65536") << 65536;
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min();
}

void tst_EventSocket::portOutOfRangeFails()
{
    QFETCH(qint32, port);
    EventSocket socket;
    try {
        socket.Bind(port);
        QFAIL("an out-of-range port was bound");
    } catch (const Failure &failure) {
        QCOMPARE(failure.number(), FailureNumber::InvalidPropertyValue);
    }
}

void tst_EventSocket::closeAndBindAgain()
{
    Receiver receiver;
    const quint16 port = receiver.socket.localPort();
    send("before", port);
    QTRY_COMPARE(receiver.text, QStringLiteral("before"));
    receiver.socket.Close();
    receiver.socket.Bind(port);
    QCOMPARE(receiver.socket.localPort(), port);
    send("after", port);
    QTRY_COMPARE(receiver.text, QStringLiteral("after"));
}

void tst_EventSocket::onlyUdp()
{
    EventSocket socket;
    try {
        socket.Protocol(0);
        QFAIL("TCP was accepted");
    } catch (const Failure &failure) {
        QCOMPARE(failure.number(), FailureNumber::InvalidPropertyValue);
    }
}

QTEST_GUILESS_MAIN(tst_EventSocket)
#include "tst_eventsocket.moc"
