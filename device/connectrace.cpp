// SPDX-License-Identifier: GPL-3.0-or-later
#include "connectrace.h"

#include <QTcpSocket>

// Races TCP connection attempts on the event loop. startNext opens one socket and arms the delay
// timer, which calls it again for the next address; a failed attempt calls it without waiting. The
// first connection is moved to winner_ and the other sockets are aborted. Each outcome is reported
// through changed, after which the owner asks settled and then takes the winner.
ConnectRace::ConnectRace(const QList<QHostAddress> &addresses, quint16 port,
                         std::function<void()> changed)
    : addresses_(interleaved(addresses)), port_(port), changed_(std::move(changed))
{
    delay_.setSingleShot(true);
    delay_.setTimerType(Qt::PreciseTimer);
    delay_.setInterval(AttemptDelayMs);
    QObject::connect(&delay_, &QTimer::timeout, &context_, [this] { startNext(); });
    startNext();
}

ConnectRace::~ConnectRace()
{
    // The winner's slot is null once connected has moved it out, hence the test.
    for (const std::unique_ptr<QTcpSocket> &attempt : attempts_)
        if (attempt)
            QObject::disconnect(attempt.get(), nullptr, &context_, nullptr);
}

bool ConnectRace::settled() const
{
    // With no addresses this holds from the start, with no winner. Ask before takeWinner, which
    // empties winner_.
    return winner_ || failures_ == addresses_.size();
}

std::unique_ptr<QTcpSocket> ConnectRace::takeWinner()
{
    return std::move(winner_);
}

QList<QHostAddress> ConnectRace::interleaved(const QList<QHostAddress> &addresses)
{
    if (addresses.isEmpty())
        return {};
    const auto first = addresses.constFirst().protocol();
    QList<QHostAddress> preferred;
    QList<QHostAddress> other;
    for (const QHostAddress &address : addresses)
        (address.protocol() == first ? preferred : other).append(address);
    QList<QHostAddress> order;
    // With A1, A2, A3 in the first family and B1 in the other, the order is A1, B1, A2, A3.
    for (qsizetype i = 0; i < std::max(preferred.size(), other.size()); ++i) {
        if (i < preferred.size())
            order.append(preferred[i]);
        if (i < other.size())
            order.append(other[i]);
    }
    return order;
}

void ConnectRace::startNext()
{
    if (winner_ || started_ == addresses_.size())
        return;
    auto socket = std::make_unique<QTcpSocket>();
    QTcpSocket *attempt = socket.get();
    QObject::connect(attempt, &QTcpSocket::connected, &context_,
                     [this, attempt] { connected(attempt); });
    QObject::connect(attempt, &QTcpSocket::errorOccurred, &context_,
                     [this, attempt] { failed(attempt); });
    attempts_.push_back(std::move(socket));
    // The socket is stored and started_ advanced before connectToHost, so a signal raised during
    // that call would find the race's state complete.
    const QHostAddress address = addresses_[started_++];
    if (started_ < addresses_.size())
        delay_.start();
    attempt->connectToHost(address, port_);
}

void ConnectRace::connected(QTcpSocket *socket)
{
    if (winner_)
        return;
    delay_.stop();
    for (std::unique_ptr<QTcpSocket> &attempt : attempts_) {
        // Disconnected before abort, so that closing a loser cannot count as a failure.
        QObject::disconnect(attempt.get(), nullptr, &context_, nullptr);
        if (attempt.get() == socket)
            winner_ = std::move(attempt);
        else
            attempt->abort();
    }
    changed_();
}

void ConnectRace::failed(QTcpSocket *socket)
{
    // One attempt counts as one failure at most. The socket stays in attempts_, because it is
    // still emitting the signal that led here.
    QObject::disconnect(socket, nullptr, &context_, nullptr);
    ++failures_;
    lastError_ = socket->error();
    lastErrorText_ = socket->errorString();
    startNext();
    changed_();
}
