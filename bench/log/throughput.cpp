// SPDX-License-Identifier: GPL-3.0-or-later
// The rows a second the writer sustains on this disk: once with the queue always full (each
// batch as large as the queue, written and synced at once), once with one row per sync.

#include "logbench.h"

#include <cstdio>
#include <QDir>
#include <QTemporaryDir>
#include <thread>

namespace {
bool waitWritten(const DataLog &log, qint64 rows, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (log.counts().written < rows) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}
} // namespace

void benchThroughput(int seconds)
{
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("log-bench-XXXXXX")));
    const QString text = QStringLiteral("DI3 ON CNT3=12");
    std::printf("\nRows a second the writer sustains on this disk (event rows of %lld "
                "characters, the folder of the benchmark, %d s each)\n",
                static_cast<long long>(text.size()), seconds);
    {
        // Rows handed over without a pause: the queue (4,096 rows) stays full, so every batch
        // is as large as it can be and the rows beyond it are dropped.
        DataLog log;
        log.open(dir.filePath(QStringLiteral("full-queue.csv")));
        QElapsedTimer clock;
        clock.start();
        qint64 handed = 0;
        while (clock.elapsed() < seconds * 1000) {
            // As the event socket gives it.
            const QDateTime time = QDateTime::currentDateTimeUtc();
            for (int i = 0; i < 1000; ++i, ++handed)
                log.writeEvent(time, text);
        }
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        const LogCounts counts = log.counts();
        std::printf("  queue kept full: %.0f rows/s written (%lld written, %lld dropped), "
                    "handing over %.2f us a row on the UI thread\n",
                    double(counts.written) / elapsed, static_cast<long long>(counts.written),
                    static_cast<long long>(counts.dropped), elapsed * 1e6 / double(handed));
    }
    {
        DataLog log;
        log.open(dir.filePath(QStringLiteral("one-by-one.csv")));
        QElapsedTimer clock;
        clock.start();
        qint64 written = 0;
        while (clock.elapsed() < seconds * 1000) {
            log.writeEvent(QDateTime::currentDateTimeUtc(), text);
            if (!waitWritten(log, ++written, std::chrono::seconds(30)))
                qFatal("a row took longer than 30 s");
        }
        const double elapsed = double(clock.nsecsElapsed()) / 1e9;
        std::printf("  one row per sync: %.0f rows/s (%.3f ms a row, written and synced)\n",
                    double(written) / elapsed, elapsed * 1000 / double(written));
    }
}
