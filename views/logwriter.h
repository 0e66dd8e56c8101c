// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data log's writer: a thread of its own that takes rows from a bounded queue, writes
// them to the file and syncs the file to the disk after each batch, so the thread that hands
// rows over never waits for the disk. When the queue is full a row is not kept but counted;
// the count goes to the file as a "dropped" row where the rows were lost, so nothing is lost
// silently.
//
// Before each batch the writer looks at the path: when the file open there was renamed,
// removed or replaced (log rotation), it opens the path again (logfile.h: a new file starts
// with the header) and says so. A failed write or sync cuts the file back to its last whole
// row, is reported, and ends the writer.
//
// Reports reach the receiver on its own thread (queued), never after detach(), abandon() or
// the receiver's end. Once handed off, the thread ends by itself: after the queue is written
// (detach), at once (abandon), or after a failure. It keeps what it needs, so the object that
// started it can go while it still runs.

#include "channelsample.h"
#include "failure.h"
#include "logfile.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QString>
#include <sys/types.h>

class QObject;

// How the writer reaches the file. Tests and the benchmark wrap these to stall or slow it.
struct LogIo
{
    std::function<ssize_t(int fd, const char *data, size_t size)> write;
    std::function<int(int fd)> fsync;

    static LogIo system();
};

// One row to write, as the panel hands it over; formatted on the writer's thread.
struct LogRecord
{
    enum class Kind
    {
        Refresh,
        Event,
        Gap
    };
    Kind kind = Kind::Event;
    QDateTime time;
    std::array<qint32, channelCount> values{}; // a refresh's
    QString text;                              // an event's text or a gap's failure text
    qint32 number = 0;                         // a gap's failure number
};

// What the writer tells its receiver.
struct LogReport
{
    enum class Kind
    {
        Failed,   // the writer has ended; failure says why
        Reopened, // the log goes on in a new file at path; text says why
    };
    Kind kind;
    std::optional<Failure> failure;
    QString path;
    QString text;
};

// Counts since the writer started; read from any thread.
struct LogCounts
{
    qint64 written = 0; // rows written and synced (header and dropped rows not counted)
    qint64 dropped = 0; // rows not kept because the queue was full
};

class LogWriter
{
public:
    struct Limits
    {
        qsizetype rows = 4096;             // rows waiting in the queue
        qsizetype chars = 4 * 1024 * 1024; // characters of text waiting in the queue
    };

    LogWriter(LogFile file, Limits limits, LogIo io, QObject *receiver,
              std::function<void(const LogReport &)> onReport);
    // The same as detach().
    ~LogWriter();
    LogWriter(const LogWriter &) = delete;
    LogWriter &operator=(const LogWriter &) = delete;

    // Queues the row, or counts it as dropped when the queue is full. Never waits for the disk.
    void add(LogRecord record);

    // No more rows and reports: the thread writes what is queued, then closes the file.
    void detach();
    // No more rows and reports: the thread writes nothing more and closes the file as soon as
    // the call it is in returns.
    void abandon();

    // How long the writer has been in its current batch (write, sync, reopen); zero while it
    // waits for rows.
    std::chrono::milliseconds busyFor() const;
    LogCounts counts() const;
    // Whether the thread has ended.
    bool finished() const;
    // Waits up to limit for the thread to end; whether it has.
    bool waitFinished(std::chrono::milliseconds limit) const;

    // What the thread and this object share; defined with the thread.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
