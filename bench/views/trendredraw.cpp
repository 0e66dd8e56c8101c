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
#include <QPushButton>

#include <cstdio>

namespace {
// Milliseconds for one redraw of the shown range and one synchronous paint of the window.
Summary redrawTimes(TrendWindow &trend, int repeat)
{
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer timer;
        timer.start();
        trend.redrawNow();
        trend.repaint();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return summarize(ms);
}
} // namespace

void benchTrendRedraw(int repeat)
{
    QMainWindow window;
    auto *views = new Views(&window, window.menuBar());
    for (const ChannelSample &s :
         syntheticSamples(int(TrendBuffer::defaultCapacity), QDateTime::currentDateTime()))
        views->addSample(s);
    views->showTrend();
    TrendWindow *trend = views->trendWindow();
    QApplication::processEvents();

    std::printf("\nTrend redraw with a full buffer (%lld samples, 20 series, window %dx%d; "
                "redraw + synchronous paint, %d runs)\n",
                static_cast<long long>(views->trendBuffer().size()), trend->width(),
                trend->height(), repeat);
    const Summary tenMinutes = redrawTimes(*trend, repeat);
    std::printf("  10 minutes shown (600 samples)      mean %7.2f ms  median %7.2f ms\n",
                tenMinutes.mean, tenMinutes.median);
    trend->findChild<QPushButton *>(QStringLiteral("cmdAll"))->click();
    QApplication::processEvents();
    const Summary wholeDay = redrawTimes(*trend, repeat);
    std::printf("  24 hours shown (86400 samples)      mean %7.2f ms  median %7.2f ms\n",
                wholeDay.mean, wholeDay.median);
}
