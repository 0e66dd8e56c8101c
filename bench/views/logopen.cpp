// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvrow.h"
#include "latenessprobe.h"
#include "logopener.h"
#include "logreading.h"
#include "paintcounter.h"
#include "processfacts.h"
#include "syntheticunit.h"
#include "trendwindow.h"
#include "views.h"
#include "viewsbench.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {
constexpr int day = 86400;

// rows rows a second apart: refreshes, an event instead every minute, and a ten-minute outage
// (a gap row a second) in the middle of each day. Returns the file's size.
qint64 writeLog(const QString &path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(csvHeader());
    const QDateTime last = QDateTime::currentDateTime();
    for (int t = 0; t < rows; ++t) {
        const ChannelSample sample = syntheticSample(t, rows, last);
        if (t % 60 == 59)
            file.write(csvEventRow(sample.time, QStringLiteral("DI%1 ON").arg(t % 6 + 1)));
        else if (t % day >= day / 2 && t % day < day / 2 + 600)
            file.write(csvGapRow(sample.time, 10060, QStringLiteral("応答がありません")));
        else
            file.write(csvSampleRow(sample));
    }
    if (!file.flush())
        qFatal("cannot write %s", qPrintable(path));
    return file.size();
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// rows event rows a second apart, each with a text just short of the longest row a log holds.
void writeLongRows(const QString &path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(csvHeader());
    const QString text(1000 * 1000, u'x');
    const QDateTime first = QDateTime::currentDateTime();
    for (int t = 0; t < rows; ++t)
        file.write(csvEventRow(first.addSecs(t), text));
    if (!file.flush())
        qFatal("cannot write %s", qPrintable(path));
}

// Milliseconds the owner of a reading of path waits for its thread, stopped half-way.
double stopHalfWay(const QString &path)
{
    auto reading = std::make_unique<LogReading>(path);
    while (reading->progress() < 0.5)
        QThread::msleep(1);
    QElapsedTimer clock;
    clock.start();
    reading.reset();
    return msSince(clock);
}
} // namespace

void benchLogOpen(int rows)
{
    // In the current directory, as the data log's benchmark writes its file.
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("zd6152-views-bench-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("day.csv"));
    const qint64 bytes = writeLog(path, rows);

    QMainWindow window;
    auto *views = new Views(&window, window.menuBar());
    views->showTrend();
    TrendWindow *trend = views->trendWindow();
    QApplication::processEvents();

    TrendWindow *opened = nullptr;
    std::unique_ptr<PaintCounter> paints;
    double openedMs = 0;
    QElapsedTimer clock;
    QObject::connect(views->logOpener(), &LogOpener::opened, [&](TrendWindow *logWindow) {
        openedMs = msSince(clock);
        opened = logWindow;
        paints = std::make_unique<PaintCounter>(logWindow);
        paints->awaitPaint();
    });
    LatenessProbe probe;
    const qint64 residentBefore = statusKiB("VmRSS");
    resetPeakResident();
    probe.start();
    clock.start();
    views->logOpener()->open(path, trend);
    // Until the window has painted: the paint runs whole within one turn of the loop.
    while (!paints || !paints->paintedAt())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double paintedMs = msSince(clock);
    probe.stop();
    const qint64 peak = statusKiB("VmHWM");
    const qint64 residentAfter = statusKiB("VmRSS");
    const Summary late = probe.lateness();

    std::printf("\nOpening a data log in the trend (%d rows, %.1f MB, an event a minute, a "
                "10-minute outage a day; the file in the page cache)\n",
                rows, double(bytes) / 1e6);
    std::printf("  open -> log's window made                     %9.1f ms\n", openedMs);
    std::printf("  open -> log's window painted                  %9.1f ms\n", paintedMs);
    std::printf("  UI thread meanwhile, 10 ms timer late by      median %.2f ms, p99 %.2f ms, "
                "max %.2f ms (%zu ticks)\n",
                late.median, late.p99, late.max, probe.intervals());
    std::printf("  peak resident size above the start            %9lld KiB\n",
                static_cast<long long>(peak - residentBefore));
    std::printf("  resident size after, above the start          %9lld KiB (kept: %lld samples "
                "and gaps, %lld events)\n",
                static_cast<long long>(residentAfter - residentBefore),
                static_cast<long long>(opened->buffer().size()),
                static_cast<long long>(opened->buffer().events().size()));
    delete opened;

    // A reading stopped half-way: how long its owner waits for the thread to end, with rows of
    // a day's log and with the longest rows a log may hold (the wait is for one row at most).
    std::printf("  reading stopped half-way: its thread ended in %.3f ms\n", stopHalfWay(path));
    const QString longRows = dir.filePath(QStringLiteral("long-rows.csv"));
    writeLongRows(longRows, 20);
    std::printf("  the same in a log of 20 event rows of about 1 MiB each: %.3f ms\n",
                stopHalfWay(longRows));
}
