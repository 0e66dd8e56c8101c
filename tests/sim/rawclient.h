// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Modbus/TCP client on a plain socket to 127.0.0.1, for tests that must behave as no Qt
// socket would: stop reading, stop mid-frame, or hold many connections. Every wait is bounded
// by a patience long enough for a loaded machine; a test fails on it, never measures it.

#include "modbusframes.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

constexpr int Patience = 5000; // ms

class RawClient
{
public:
    // Connects, blocking up to the patience; connected() tells whether it did.
    explicit RawClient(quint16 port, int receiveBuffer = 0);
    ~RawClient();
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool connected() const { return socket_ >= 0; }
    int socket() const { return socket_; }
    bool send(const QByteArray &bytes);
    // Sends what the socket takes at once, without waiting.
    qint64 sendSome(const QByteArray &bytes);
    // The next `count` whole frames, fewer when they do not come within the patience.
    QList<QByteArray> readFrames(int count);
    // One request and its reply; empty when none comes.
    QByteArray exchange(const QByteArray &request);
    // Whether the simulator closes the connection within `wait` ms.
    bool closedByPeer(int wait = Patience);

private:
    int socket_ = -1;
    QByteArray input_;
};

// Whether a fresh connection gets its status read answered.
bool served(quint16 port);
