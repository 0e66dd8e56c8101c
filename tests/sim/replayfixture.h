// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the replay tests share: data logs written as the panel writes them, the simulator
// program replaying one, and a Modbus/TCP client on loopback whose requests time out.

#include "statusimage.h"

#include <optional>
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

// Rows of a data log, its times counted in milliseconds from 2026-12-31T09:30:00.000+09:00.
// earlier: the log's first form, which ends at event and has no kind.
namespace LogText {
QByteArray header(bool earlier = false);
QByteArray time(qint64 ms);
QByteArray refresh(qint64 ms, const StatusImage &image, bool earlier = false);
// field is the event column as the log holds it (already quoted or escaped where it must be).
QByteArray event(qint64 ms, const QByteArray &field, bool earlier = false);
QByteArray gap(qint64 ms);
} // namespace LogText

// An image that differs in every channel from the image of any other k (1 to 100), within the
// channels' ranges, extremes included.
StatusImage sampleImage(int k);

// zd6152-sim --replay on a free loopback port; stopped with SIGTERM when it goes.
class ReplayProgram
{
public:
    ReplayProgram(const QString &log, const QStringList &arguments);
    ~ReplayProgram();
    ReplayProgram(const ReplayProgram &) = delete;
    ReplayProgram &operator=(const ReplayProgram &) = delete;

    // Waits up to patienceMs for the line saying it listens; false when it ends or stays silent.
    bool waitListening(int patienceMs = 30000);
    quint16 port() const { return port_; }
    // Its standard error so far.
    QString errors();
    // Waits up to patienceMs for text on its standard error.
    bool waitForError(const QString &text, int patienceMs = 30000);
    // A kB figure of /proc/<pid>/status, such as "VmHWM"; -1 when there is none.
    long statusKiB(const char *field) const;

private:
    QProcess process_;
    QString output_;
    QString errors_;
    quint16 port_ = 0;
};

// A client of the status image and the outputs on one connection, opened anew after a request
// timed out, as the panel does.
class StatusClient
{
public:
    StatusClient(quint16 port, int timeoutMs) : port_(port), timeoutMs_(timeoutMs) {}

    // The status image, or nothing when no reply came within the timeout.
    std::optional<StatusImage> read();
    // Whether the write (function 0x05 or 0x06, its PDU in hex) was acknowledged.
    bool write(const char *pduHex);

private:
    QByteArray exchange(const QByteArray &pdu);

    QTcpSocket socket_;
    quint16 port_;
    int timeoutMs_;
    quint16 transaction_ = 0;
};
