// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventsocket.h"

#include "failure.h"
#include "failurenumbers.h"
#include "utf8orshiftjis.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QVariant>

namespace {

// Large enough for a burst of event datagrams that arrives while a component call blocks.
constexpr int askedReceiveBufferBytes = 4 * 1024 * 1024;
} // namespace

// Turns the socket's readiness into DataArrival and leaves the datagrams queued, so a handler has
// to call GetData. That matters because Qt emits no further readyRead until a waiting datagram has
// been read.
EventSocket::EventSocket(QObject *parent) : QObject(parent)
{
    connect(&socket_, &QUdpSocket::readyRead, this, &EventSocket::onReadyRead);
}

void EventSocket::Protocol(int protocol)
{
    if (protocol != sckUDPProtocol)
        throw Failure(QStringLiteral("UDP 以外のプロトコルは使えません: %1").arg(protocol),
                      FailureNumber::InvalidPropertyValue);
}

void EventSocket::Bind(qint32 localPort)
{
    if (localPort < 1 || localPort > 65535)
        throw Failure(QStringLiteral("ポート番号が範囲 1～65535 の外です: %1").arg(localPort),
                      FailureNumber::InvalidPropertyValue);
    // The earlier binding is given up only after the range check: a port out of range leaves it in
    // place, while a bind that fails leaves the socket closed.
    Close();
    if (!socket_.bind(QHostAddress::Any, static_cast<quint16>(localPort),
                      QAbstractSocket::DontShareAddress)) {
        // Text and code are read before abort, while they still describe the failed bind.
        const QString reason = socket_.errorString();
        const auto error = socket_.error();
        socket_.abort();
        const qint32 number =
            error == QAbstractSocket::AddressInUseError   ? FailureNumber::AddressInUse
            : error == QAbstractSocket::SocketAccessError ? FailureNumber::AccessDenied
                                                          : FailureNumber::BindFailed;
        throw Failure(QStringLiteral("ポート %1 を開けません: %2").arg(localPort).arg(reason),
                      number);
    }
    // Set after bind, because the option acts on the native socket that bind creates.
    socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                            QVariant(askedReceiveBufferBytes));
    grantedBufferBytes_ =
        socket_.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
}

void EventSocket::Close()
{
    // batch_ and the received count are kept, so datagrams already taken can still be logged after
    // closing.
    socket_.abort();
}

QString EventSocket::GetData()
{
    // Cleared first, so a call with nothing waiting leaves an empty batch and not the previous
    // one.
    batch_.clear();
    while (batch_.size() < MaxBatch && socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        // A failed read ends the batch without being counted; the datagrams taken before it are
        // kept.
        if (!datagram.isValid())
            break;
        batch_.append({QDateTime::currentMSecsSinceEpoch(), utf8OrShiftJis(datagram.data())});
        ++received_;
    }
    return batch_.isEmpty() ? QString() : batch_.constLast().text;
}

void EventSocket::onReadyRead()
{
    // A batch already drained by GetData may still leave a notification behind.
    if (socket_.hasPendingDatagrams())
        emit DataArrival(socket_.pendingDatagramSize());
}
