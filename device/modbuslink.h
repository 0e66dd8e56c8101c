// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One open Modbus/TCP connection to the unit, framed here (mbap.h) over a QTcpSocket, so that
// every field of a reply is seen. Requests may be pipelined; a reply answers the request of its
// transaction id, and one whose transaction is not open (late, duplicate or stray) is dropped.
// A header that is not Modbus/TCP (protocol id other than 0, length outside 2 to 254) leaves
// nothing on the stream to trust, and a reply from another unit id is not this unit's answer:
// either fails the link as bad data, saying which field held what. A failed link stays failed;
// the component opens a new one.
//
// Each exchange is reported to the observer as it ends, answered, timed out or dropped with
// its link, with its own duration from its request going out. TCP_NODELAY is set, and requests
// sent together leave in one write, so none waits for the unit to acknowledge another.

#include "exchange.h"
#include "failure.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <vector>

class QTcpSocket;

// One request on the link and what became of it.
struct LinkExchange
{
    QByteArray request; // PDU: function code and data
    quint16 transaction = 0;
    QDateTime started;
    std::chrono::steady_clock::time_point sentAt;
    bool ended = false;
    QByteArray reply;               // the reply's PDU, when one came
    std::optional<Failure> failure; // why no usable reply came
    std::function<void()> wake;     // runs when the exchange ends
};

class ModbusLink
{
public:
    using Observer = std::function<void(const Exchange &)>;

    // socket is connected; unit names the unit in failure texts; observer outlives the link.
    ModbusLink(std::unique_ptr<QTcpSocket> socket, quint8 unitId, QString unit,
               const Observer &observer);
    // Every exchange still open ends as dropped with the link.
    ~ModbusLink();
    ModbusLink(const ModbusLink &) = delete;
    ModbusLink &operator=(const ModbusLink &) = delete;

    bool isOpen() const { return open_; }
    // Sends a request (function code and data); on a failed link it ends at once.
    std::shared_ptr<LinkExchange> send(QByteArray pdu);
    // Closes the link: every open exchange ends with failure, timedOut as timed out and the
    // others as dropped.
    void fail(const Failure &failure, const LinkExchange *timedOut = nullptr);

private:
    void readReplies();
    void end(LinkExchange &exchange, Exchange::Outcome outcome);
    void report(const LinkExchange &exchange, Exchange::Outcome outcome) const;

    std::unique_ptr<QTcpSocket> socket_;
    quint8 unitId_;
    QString unit_;
    const Observer &observer_;
    quint16 nextTransaction_ = 0;
    std::vector<std::shared_ptr<LinkExchange>> pending_; // open, in the order sent
    QByteArray input_;
    bool open_ = true;
    // Receives the socket's signals; it goes first, so none reaches a link being destroyed.
    QObject context_;
};
