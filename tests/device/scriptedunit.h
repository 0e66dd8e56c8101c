// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A unit on loopback whose every answer the test writes: each whole request frame goes to
// answer, and the bytes it returns are sent back at once (none: no answer). It runs on the
// test's own thread, which the loop each call is awaited in keeps serving.

#include <functional>
#include <QByteArray>
#include <QTcpServer>

class QTcpSocket;

class ScriptedUnit final : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<QByteArray(const QByteArray &request)>;

    explicit ScriptedUnit(Answer answer);

    quint16 port() const { return server_.serverPort(); }
    int requests() const { return requests_; }
    int connections() const { return connections_; }

private:
    void serve(QTcpSocket *client, QByteArray &input);

    QTcpServer server_;
    Answer answer_;
    int requests_ = 0;
    int connections_ = 0;
};

// A reply frame to request: its transaction id and unit id, the PDU given in hex, and the MBAP
// length that fits unless one is given.
QByteArray replyTo(const QByteArray &request, const char *pduHex, int length = -1);
