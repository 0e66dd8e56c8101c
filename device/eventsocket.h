// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The UDP socket on which the unit's event datagrams arrive. It only listens: bound to a local
// port on every local address, it takes datagrams from any sender and never answers.
//
// DataArrival is raised once for each batch of waiting datagrams; GetData then takes the
// batch and returns the newest datagram's text, so a burst costs one update of the event box.
// Every datagram taken stays at hand, with the time it was taken, until the next GetData
// (batch()), so each one can still be logged. A batch is at most MaxBatch datagrams: what is
// left raises DataArrival again once the event loop has run, so senders that flood the port
// cannot hold the thread in GetData.

#include <QList>
#include <QObject>
#include <QUdpSocket>

// One datagram as taken from the socket.
struct EventDatagram
{
    qint64 takenMsecs; // when it was taken, milliseconds since 1970 (UTC)
    QString text;
};

class EventSocket final : public QObject
{
    Q_OBJECT

public:
    static constexpr int sckUDPProtocol = 1;
    static constexpr qsizetype MaxBatch = 256;

    explicit EventSocket(QObject *parent = nullptr);

    // Only UDP (1) is offered; any other protocol throws Failure.
    void Protocol(int protocol);
    // Binds to localPort on any local address. Throws Failure when the port is outside 1 to
    // 65535 (0 would bind a random port, where no event arrives) or cannot be bound (in use,
    // or not permitted).
    void Bind(qint32 localPort);
    void Close();
    // The waiting datagrams are taken, up to MaxBatch; the text of the last one is returned
    // (utf8orshiftjis.h). Empty when nothing is waiting.
    QString GetData();
    // Every datagram the last GetData took, oldest first.
    const QList<EventDatagram> &batch() const { return batch_; }

    quint16 localPort() const { return socket_.localPort(); }
    // The receive buffer the kernel granted, which may be less than asked for.
    int receiveBufferBytes() const { return grantedBufferBytes_; }
    // Datagrams taken from the socket since it was created.
    qint64 receivedCount() const { return received_; }

signals:
    void DataArrival(qint64 bytesTotal);

private:
    void onReadyRead();

    QUdpSocket socket_;
    QList<EventDatagram> batch_;
    qint64 received_ = 0;
    int grantedBufferBytes_ = 0;
};
