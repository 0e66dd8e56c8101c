// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A data log read into a trend history (logtrend.h) on a thread of its own, so that the windows
// stay live however large the log is. ended() comes on the object's thread once the log is read
// or refused. When the object goes first, the reading stops at its next row and the object
// waits for that (one row at most), so that no reading outlives the program's windows.

#include "logtrend.h"

#include <atomic>
#include <optional>
#include <QObject>
#include <QString>
#include <stop_token>
#include <thread>

class LogReading final : public QObject
{
    Q_OBJECT

public:
    // Starts reading the log at path.
    explicit LogReading(const QString &path, QObject *parent = nullptr);
    ~LogReading() override;

    QString path() const { return path_; }
    // How far the reading has come, from 0 to 1.
    double progress() const;

    // After ended(): the history read, or empty when the log was refused, and then why:
    // "<path>:<line>:<column>: <what>" (checkedlog.h).
    std::optional<TrendLog> takeLog();
    QString error() const { return error_; }

signals:
    void ended();

private:
    void finish(std::optional<TrendLog> log, const QString &error);

    QString path_;
    qint64 size_;
    std::optional<TrendLog> log_;
    QString error_;
    std::stop_source stop_;
    std::atomic<qint64> bytesRead_ = 0;
    std::thread thread_; // last: it starts once the rest is there
};
