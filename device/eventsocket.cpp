// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventsocket.h"

#include "failure.h"
#include "failurenumbers.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QVariant>

namespace {

// Large enough for a burst of event datagrams that arrives while a component call blocks.
constexpr int askedReceiveBufferBytes = 4 * 1024 * 1024;

bool isShiftJisLeadByte(quint8 byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool endsInShiftJisLeadByte(const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size())
        at += isShiftJisLeadByte(static_cast<quint8>(bytes[at])) ? 2 : 1;
    return at > bytes.size();
}
} // namespace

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
    Close();
    if (!socket_.bind(QHostAddress::Any, static_cast<quint16>(localPort),
                      QAbstractSocket::DontShareAddress)) {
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
    socket_.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                            QVariant(askedReceiveBufferBytes));
    grantedBufferBytes_ =
        socket_.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
}

void EventSocket::Close()
{
    socket_.abort();
}

QString EventSocket::GetData()
{
    batch_.clear();
    while (batch_.size() < MaxBatch && socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        if (!datagram.isValid())
            break;
        batch_.append({QDateTime::currentMSecsSinceEpoch(), datagramText(datagram.data())});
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

QString datagramText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    if (!QStringDecoder("Shift_JIS").isValid())
        return QString::fromLatin1(bytes);
    // The decoder shows a byte sequence that is not Shift_JIS as U+001A. A 0x1A byte is never
    // part of a two-byte character, so the text is decoded between those bytes, where every
    // U+001A stands for a bad sequence and becomes the replacement character.
    text.clear();
    const QList<QByteArray> pieces = bytes.split('\x1a');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += QChar(0x1A);
        QStringDecoder shiftJis("Shift_JIS");
        text +=
            QString(shiftJis.decode(pieces[i])).replace(QChar(0x1A), QChar::ReplacementCharacter);
        // The decoder keeps a lead byte at the very end back, waiting for a trail byte that
        // never comes; the cut character shows as a replacement character instead of vanishing.
        if (endsInShiftJisLeadByte(pieces[i]))
            text += QChar::ReplacementCharacter;
    }
    return text;
}
