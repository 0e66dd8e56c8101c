// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data log: a CSV file (csvrow.h, docs/datalog.md) that grows by one row per refresh,
// failed refresh and event datagram. The rows go to a writer on its own thread (logwriter.h),
// which syncs them to the disk; nothing here waits for the file. Opening checks the file
// (logfile.h) and throws Failure when it cannot be logged to.
//
// Once open, the log stops only by close() or by a failure: a write or sync that fails, the
// path's new file that cannot be opened, or a write or sync that has not ended after the
// stall limit. Then stopped() says why, and the rows already written stay as they are.
// noticed() tells what the operator should know while the log goes on: that it went to a
// file beside an earlier-form log, or on in a new file after the old one was moved.

#include "channelsample.h"
#include "failurenumbers.h"
#include "logwriter.h"

#include <memory>
#include <QObject>
#include <QTimer>

class DataLog final : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        LogWriter::Limits limits;
        // A write or sync that has not ended after this long stops the log.
        std::chrono::milliseconds stallLimit{10000};
        LogIo io = LogIo::system();
    };

    explicit DataLog(QObject *parent = nullptr);
    // Rows still queued get up to two seconds to reach the file.
    ~DataLog() override;

    // For the tests and the benchmark; in effect from the next open.
    void setOptions(const Options &options) { options_ = options; }

    // Opens (or creates) path for appending, stopping a log already running first; throws
    // Failure when it cannot. noticed() says so when the log goes to another file.
    void open(const QString &path);
    // Stops logging; the rows already handed over are still written.
    void close();
    bool isOpen() const { return open_; }
    // The file being written, empty while not logging.
    QString path() const { return isOpen() ? path_ : QString(); }

    void writeSample(const ChannelSample &sample);
    void writeEvent(const QDateTime &time, const QString &text);
    void writeGap(const QDateTime &time, qint32 number, const QString &description);

    // The counts of the last log opened, also after it stopped.
    LogCounts counts() const;
    // Whether the last log opened has written everything and closed its file.
    bool writerFinished() const;

signals:
    void stopped(const Failure &failure);
    void noticed(const QString &text);
    // The file being written changed (a file beside the one asked for, or after a rotation).
    void pathChanged(const QString &path);

private:
    void add(LogRecord record);
    void received(const LogReport &report);
    void checkStall();
    void stop(const Failure &failure);

    Options options_;
    // The writer of the last log opened; kept once handed off, for its counts.
    std::unique_ptr<LogWriter> writer_;
    bool open_ = false;
    quint64 generation_ = 0;
    QString path_;
    QTimer stallCheck_;
};
