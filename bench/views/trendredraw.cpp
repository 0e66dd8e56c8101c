// SPDX-License-Identifier: GPL-3.0-or-later
#include "summary.h"
#include "syntheticunit.h"
#include "trendwindow.h"
#include "views.h"
#include "viewsbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdio>

namespace {
// Milliseconds from a new sample to the window painted with it, while following: the redraw
// of the shown range, a synchronous paint, and the event loop until everything is painted.
Summary redrawTimes(Views &views, TrendWindow &trend, ChannelSample &sample, int repeat)
{
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        sample.time = sample.time.addSecs(1);
        views.addSample(sample);
        QElapsedTimer timer;
        timer.start();
        trend.redrawNow();
        trend.repaint();
        QApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return summarize(ms);
}

// Milliseconds from a new width of the shown range (a zoom step, here by a second) to the window
// painted with it: the columns and their lines are all made again.
Summary rebuildTimes(TrendWindow &trend, qint64 newest, qint64 width, int repeat)
{
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        trend.setSpan({newest - width - (i % 2) * 1000, newest});
        trend.repaint();
        QApplication::processEvents();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return summarize(ms);
}

struct Shown
{
    const char *name;
    qint64 seconds;
};
} // namespace

void benchTrendRedraw(int repeat)
{
    QMainWindow window;
    auto *views = new Views(&window, window.menuBar());
    views->setPollingPeriod(1000); // a unit polled once a second
    const std::vector<ChannelSample> day =
        syntheticSamples(int(TrendBuffer::defaultCapacity), QDateTime::currentDateTime());
    for (const ChannelSample &s : day)
        views->addSample(s);
    ChannelSample sample = day.back();
    views->showTrend();
    TrendWindow *trend = views->trendWindow();
    trend->resize(980, 760);
    QApplication::processEvents();

    std::printf("\nTrend redraw with a full buffer (%lld samples, 20 series in 3 charts, window "
                "%dx%d, following; new sample to painted, %d runs)\n",
                static_cast<long long>(views->trendBuffer().size()), trend->width(),
                trend->height(), repeat);
    for (const Shown &shown :
         {Shown{"10 minutes", 600}, Shown{"1 hour", 3600}, Shown{"24 hours", 86400}}) {
        const qint64 newest = views->trendBuffer().newest().msecs;
        const Summary rebuilt = rebuildTimes(*trend, newest, shown.seconds * 1000, repeat);
        trend->setSpan({newest - shown.seconds * 1000, newest});
        QApplication::processEvents();
        const Summary times = redrawTimes(*views, *trend, sample, repeat);
        std::printf(
            "  %-10s shown (%6lld samples)   mean %7.2f ms  median %7.2f ms  p99 %7.2f ms\n",
            shown.name, static_cast<long long>(shown.seconds), times.mean, times.median, times.p99);
        std::printf(
            "  %-10s after a new width         mean %7.2f ms  median %7.2f ms  p99 %7.2f ms\n", "",
            rebuilt.mean, rebuilt.median, rebuilt.p99);
    }

    // A unit that floods event datagrams: the history's last 10,000 events, all in the shown
    // 10 minutes, each a mark across the charts.
    const qint64 newest = views->trendBuffer().newest().msecs;
    for (qsizetype i = 0; i < TrendBuffer::defaultEventCapacity; ++i)
        views->addEvent(QDateTime::fromMSecsSinceEpoch(newest - 600'000 + i * 60),
                        QStringLiteral("DI1 ON"));
    trend->setSpan({newest - 600'000, newest});
    QApplication::processEvents();
    const Summary flooded = redrawTimes(*views, *trend, sample, repeat);
    std::printf("  10 minutes shown with %lld events in it   mean %7.2f ms  median %7.2f ms  "
                "p99 %7.2f ms\n",
                static_cast<long long>(views->trendBuffer().events().size()), flooded.mean,
                flooded.median, flooded.p99);
}
