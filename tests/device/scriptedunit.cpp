// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedunit.h"

#include <memory>
#include <QTcpSocket>
#include <QtEndian>

ScriptedUnit::ScriptedUnit(Answer answer) : answer_(std::move(answer))
{
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = server_.nextPendingConnection()) {
            ++connections_;
            connect(
                client, &QTcpSocket::readyRead, this,
                [this, client, input = std::make_shared<QByteArray>()] { serve(client, *input); });
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        }
    });
}

// The panel's requests are well formed: each is framed by its MBAP length.
void ScriptedUnit::serve(QTcpSocket *client, QByteArray &input)
{
    input += client->readAll();
    while (input.size() >= 7) {
        const int length = 6 + qFromBigEndian<quint16>(input.constData() + 4);
        if (input.size() < length)
            break;
        const QByteArray request = input.left(length);
        input.remove(0, length);
        ++requests_;
        client->write(answer_(request));
    }
}

QByteArray replyTo(const QByteArray &request, const char *pduHex, int length)
{
    const QByteArray pdu = QByteArray::fromHex(pduHex);
    QByteArray frame = request.left(4);
    const quint16 mbap = length >= 0 ? quint16(length) : quint16(pdu.size() + 1);
    frame.append(char(mbap >> 8));
    frame.append(char(mbap & 0xFF));
    frame.append(request[6]);
    return frame + pdu;
}
