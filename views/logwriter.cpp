// SPDX-License-Identifier: GPL-3.0-or-later
#include "logwriter.h"

#include "csvrow.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <QDir>
#include <QObject>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Writes log rows on a thread of its own, so that a slow disk does not hold up the caller of add.
// add puts records in a bounded queue; the thread takes the whole queue at once, formats it
// without the lock, checks that the path still names the open file, then writes and syncs. The two
// sides share one Shared object: the mutex guards the queue, the flags and the receiver, while the
// counters and the busy time are atomics. Outcomes go back as calls queued to the receiver.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A queued row, with the rows dropped just before it.
struct Queued
{
    LogRecord record;
    // With 0 here firstDropped has no meaning and is not read.
    qint64 droppedBefore = 0;
    QDateTime firstDropped;
};

QByteArray rowOf(const LogRecord &record)
{
    switch (record.kind) {
    case LogRecord::Kind::Refresh:
        return csvSampleRow({record.time, record.values});
    case LogRecord::Kind::Event:
        return csvEventRow(record.time, record.text);
    case LogRecord::Kind::Gap:
        return csvGapRow(record.time, record.number, record.text);
    }
    return {};
}
} // namespace

// The real system calls; the writer reaches write and fsync only through this pair, so others can
// be put in their place.
LogIo LogIo::system()
{
    return {[](int fd, const char *data, size_t size) { return ::write(fd, data, size); },
            [](int fd) { return ::fsync(fd); }};
}

// Held by shared pointers from both the LogWriter and its thread, so it lasts until the later of
// the two is done.
struct LogWriter::Shared
{
    Limits limits;
    LogIo io;

    mutable std::mutex mutex;
    std::condition_variable wake;          // a row, detach or abandon
    mutable std::condition_variable ended; // the thread has ended
    std::deque<Queued> queue;
    // Characters of text in the queue, the second limit beside the number of rows.
    qsizetype queuedChars = 0;
    qint64 dropped = 0; // since the last row queued
    QDateTime firstDropped;
    // Detached, the thread still writes what is queued and then ends; abandoned, it leaves the
    // queue unwritten.
    bool detached = false;
    bool abandoned = false;
    bool finished = false;
    QObject *receiver = nullptr;
    std::function<void(const LogReport &)> onReport;

    std::atomic<qint64> busySince{0}; // steady milliseconds; 0 while waiting for rows
    std::atomic<qint64> written{0};
    std::atomic<qint64> droppedTotal{0};

    void report(const LogReport &report)
    {
        // detach and abandon clear the receiver under this same mutex, so nothing is posted to it
        // once they have returned.
        const std::lock_guard lock(mutex);
        if (receiver)
            QMetaObject::invokeMethod(
                receiver, [onReport = onReport, report] { onReport(report); },
                Qt::QueuedConnection);
    }

    // At least 1, because 0 stands for idle.
    void markBusy() { busySince = std::max<qint64>(steadyMs(), 1); }
};

namespace {
// The writer's thread: the file and what it does with it.
class Writer
{
public:
    Writer(LogWriter::Shared &shared, LogFile file) : s_(shared), file_(std::move(file)) {}

    void run()
    {
        try {
            s_.markBusy();
            begin();
            while (writeNextBatch()) {
            }
        } catch (const Failure &failure) {
            // A failure ends the writer: nothing is retried, and add ignores rows once finished is
            // set.
            s_.report({LogReport::Kind::Failed, failure, file_.path, {}});
        }
        // The handle is let go before finished is set, so whoever waited for the end finds the
        // thread done with the file.
        file_.handle = FileHandle();
    }

private:
    // A new file gets its header; an existing log is checked before it is appended to.
    void begin()
    {
        // The busy time starts anew before each chunk, so a long check of a large log does not
        // look like a stall, but one hanging read does.
        if (file_.existing)
            checkQuotesBalanced(file_, [this] { s_.markBusy(); });
        if (file_.empty)
            write(csvHeader(), {});
    }

    // Waits for rows and writes them; false when the writer is to end.
    bool writeNextBatch()
    {
        std::deque<Queued> batch;
        qint64 droppedAfter = 0;
        QDateTime firstDroppedAfter;
        {
            std::unique_lock lock(s_.mutex);
            s_.busySince = 0;
            // The condition is tested before sleeping and after each wake, so a notification sent
            // while the thread was writing is not missed.
            s_.wake.wait(lock, [this] {
                return s_.abandoned || s_.detached || !s_.queue.empty() || s_.dropped > 0;
            });
            // Being detached is not enough to end: rows and a count of dropped ones are written
            // first.
            if (s_.abandoned || (s_.queue.empty() && s_.dropped == 0))
                return false;
            s_.markBusy();
            // Taking the queue by swap keeps the lock short; formatting and disk work happen after
            // it is released.
            batch.swap(s_.queue);
            s_.queuedChars = 0;
            // Rows dropped after the last queued one have no later row to carry their count, so
            // they get a row of their own at the end.
            droppedAfter = std::exchange(s_.dropped, 0);
            firstDroppedAfter = s_.firstDropped;
        }
        QByteArray bytes;
        // Offsets within bytes: rows of 30 and 20 bytes give 30 and 50.
        std::vector<qsizetype> rowEnds;
        qint64 records = 0;
        const auto append = [&](const QByteArray &row) {
            bytes += row;
            rowEnds.push_back(bytes.size());
        };
        for (const Queued &queued : batch) {
            if (queued.droppedBefore > 0)
                append(csvDroppedRow(queued.firstDropped, queued.droppedBefore));
            append(rowOf(queued.record));
            ++records;
        }
        if (droppedAfter > 0)
            append(csvDroppedRow(firstDroppedAfter, droppedAfter));
        // Checked once a batch, before writing, so that the whole batch goes to the file now at
        // the path.
        followThePath();
        write(bytes, rowEnds);
        // Counted only after write has returned, which includes the sync. Rows that report drops
        // are not counted.
        s_.written += records;
        return true;
    }

    // When the file at the path is no longer the one open (renamed, removed or replaced), or
    // was emptied in place, the log goes on in what is at the path now.
    void followThePath()
    {
        struct stat status = {};
        const bool emptied =
            ::fstat(file_.handle.fd(), &status) == 0 && status.st_size == 0 && wrote_;
        if (isStillAt(file_.handle.fd(), file_.path) && !emptied)
            return;
        // Copied because the next line replaces file_, whose path may then be that of a file
        // beside it.
        const QString path = file_.path;
        file_ = openLogFile(path);
        // The file now open needs the same start as the first one: a header if empty, a quote
        // check if not.
        begin();
        QString text =
            emptied ? QStringLiteral("記録ファイル %1 が空にされたので、見出しから書き直しました")
                    : QStringLiteral("記録ファイル %1 が移動、削除または置き換えられたので、今そ"
                                     "の名前にあるファイルに記録を続けます");
        text = text.arg(QDir::toNativeSeparators(path));
        if (!file_.notice.isEmpty())
            text += QStringLiteral("。") + file_.notice;
        s_.report({LogReport::Kind::Reopened, std::nullopt, file_.path, text});
    }

    // Writes bytes whole and syncs them. On a failure the file is cut back to the end of the
    // last whole row in it (rowEnds: where each row of bytes ends).
    void write(const QByteArray &bytes, const std::vector<qsizetype> &rowEnds)
    {
        const int fd = file_.handle.fd();
        struct stat status = {};
        // The size before writing is the base for cutting back after a failure.
        if (::fstat(fd, &status) != 0)
            throw writeFailure(file_.path, errno);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                s_.io.write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            // A write that returns 0 makes no progress and would loop forever, so it is treated as
            // a full disk.
            if (n <= 0) {
                const int errnum = n < 0 ? errno : ENOSPC;
                qsizetype keep = 0;
                // With row ends 30 and 50 and 42 bytes written, keep becomes 30 and the file is
                // cut to its old size plus 30: the first row stays, the half row goes.
                for (const qsizetype end : rowEnds)
                    if (end <= done)
                        keep = end;
                Failure failure = writeFailure(file_.path, errnum);
                // When the write stopped exactly at a row end there is nothing to cut.
                if (done > keep && ::ftruncate(fd, status.st_size + keep) != 0)
                    failure = Failure(failure.description() +
                                          QStringLiteral("（書きかけの行を取り除けませんでした）"),
                                      failure.number());
                throw failure;
            }
            done += n;
        }
        // One sync covers the whole batch.
        if (s_.io.fsync(fd) != 0)
            throw writeFailure(file_.path, errno);
        wrote_ = true;
    }

    LogWriter::Shared &s_;
    LogFile file_;
    bool wrote_ = false; // rows written to this file since it was opened
};
} // namespace

LogWriter::LogWriter(LogFile file, Limits limits, LogIo io, QObject *receiver,
                     std::function<void(const LogReport &)> onReport)
    : shared_(std::make_shared<Shared>())
{
    // All of this is set before the thread starts, which lets it read limits and io later without
    // the lock.
    shared_->limits = limits;
    shared_->io = std::move(io);
    shared_->receiver = receiver;
    shared_->onReport = std::move(onReport);
    // The thread gets its own shared pointer and no reference to the LogWriter, so being detached
    // it may outlive it.
    std::thread(
        [](std::shared_ptr<Shared> shared, LogFile file) {
            Writer(*shared, std::move(file)).run();
            const std::lock_guard lock(shared->mutex);
            shared->finished = true;
            // Without this a writer that failed would seem busy for ever longer.
            shared->busySince = 0;
            shared->ended.notify_all();
        },
        shared_, std::move(file))
        .detach();
}

// Does not wait for the thread. A caller that needs the last rows on disk before the program exits
// must detach and use waitFinished first.
LogWriter::~LogWriter()
{
    detach();
}

void LogWriter::add(LogRecord record)
{
    // The writer waits only for an empty queue to fill: the first row wakes it.
    bool first = false;
    {
        const std::lock_guard lock(shared_->mutex);
        Shared &s = *shared_;
        // Rows that come after the end are ignored and do not count as dropped.
        if (s.detached || s.abandoned || s.finished)
            return;
        // Either limit drops the new row and keeps those queued: at a limit of 100 characters with
        // 90 queued, a text of 15 is dropped.
        if (s.queue.size() >= std::size_t(s.limits.rows) ||
            s.queuedChars + record.text.size() > s.limits.chars) {
            if (s.dropped++ == 0)
                s.firstDropped = record.time;
            ++s.droppedTotal;
            return;
        }
        // The text size must be read before the record is moved into the queue.
        s.queuedChars += record.text.size();
        first = s.queue.empty();
        // The row takes over the count of drops before it and sets it back to 0, so the gap is
        // logged in its place in the sequence.
        s.queue.push_back({std::move(record), std::exchange(s.dropped, 0), s.firstDropped});
    }
    if (first)
        shared_->wake.notify_one();
}

void LogWriter::detach()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->detached = true;
        shared_->receiver = nullptr;
    }
    shared_->wake.notify_one();
}

void LogWriter::abandon()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->abandoned = true;
        shared_->receiver = nullptr;
        // A batch already taken by the thread is not stopped; the flag is seen when it comes back
        // for more.
        shared_->queue.clear();
    }
    shared_->wake.notify_one();
}

std::chrono::milliseconds LogWriter::busyFor() const
{
    // Loaded once, so that the test for 0 and the subtraction use the same value even if the
    // thread changes it in between.
    const qint64 since = shared_->busySince;
    return std::chrono::milliseconds(since == 0 ? 0 : steadyMs() - since);
}

LogCounts LogWriter::counts() const
{
    return {shared_->written, shared_->droppedTotal};
}

bool LogWriter::finished() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->finished;
}

// Only waits, without asking the writer to end. The result is false when the limit passes first.
bool LogWriter::waitFinished(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(shared_->mutex);
    return shared_->ended.wait_for(lock, limit, [this] { return shared_->finished; });
}
