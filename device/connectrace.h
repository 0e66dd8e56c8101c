// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Connects to the first address of a name that answers, as RFC 8305 ("Happy Eyeballs")
// describes: the addresses are tried in the resolver's order with the two families
// interleaved, starting with the family of the first address; the next attempt starts when the
// one before has not connected within AttemptDelayMs, or at once when it has failed, and every
// attempt started goes on. The first to connect wins and the others are closed. The caller's
// deadline bounds the whole race.

#include <functional>
#include <memory>
#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <vector>

class QTcpSocket;

class ConnectRace
{
public:
    static constexpr int AttemptDelayMs = 250;

    // Starts the first attempt; changed runs whenever an attempt connects or fails.
    ConnectRace(const QList<QHostAddress> &addresses, quint16 port, std::function<void()> changed);
    // Closes every attempt not taken.
    ~ConnectRace();
    ConnectRace(const ConnectRace &) = delete;
    ConnectRace &operator=(const ConnectRace &) = delete;

    // One attempt has connected, or every address was tried and failed.
    bool settled() const;
    // The connection that won; empty when none did.
    std::unique_ptr<QTcpSocket> takeWinner();
    // How the attempt that failed last failed.
    QAbstractSocket::SocketError lastError() const { return lastError_; }
    QString lastErrorText() const { return lastErrorText_; }

    // The order of the attempts: the families alternate, each in the order given.
    static QList<QHostAddress> interleaved(const QList<QHostAddress> &addresses);

private:
    void startNext();
    void connected(QTcpSocket *socket);
    void failed(QTcpSocket *socket);

    QList<QHostAddress> addresses_;
    quint16 port_;
    std::function<void()> changed_;
    qsizetype started_ = 0;
    int failures_ = 0;
    std::vector<std::unique_ptr<QTcpSocket>> attempts_;
    std::unique_ptr<QTcpSocket> winner_;
    QAbstractSocket::SocketError lastError_ = QAbstractSocket::UnknownSocketError;
    QString lastErrorText_;
    QTimer delay_;
    // Receives the attempts' signals; it goes first, so none reaches a race being destroyed.
    QObject context_;
};
