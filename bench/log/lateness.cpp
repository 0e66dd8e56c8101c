// SPDX-License-Identifier: GPL-3.0-or-later
// The UI thread while the log takes one refresh a second, with the log off, on this disk, and
// with every sync taking 500 ms more.

#include "logbench.h"
#include "views.h"

#include <cstdio>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {
// One row of the table. A syncDelayMs of 0 leaves the log's own file calls in place.
struct Setting
{
    const char *name;
    bool logging;
    int syncDelayMs;
};

// Makes values that change with every refresh: channel index 3 holds 65 at refresh 2 and 96 at
// refresh 3.
ChannelSample sampleAt(int n)
{
    ChannelSample sample{QDateTime::currentDateTime(), {}};
    for (int i = 0; i < channelCount; ++i)
        sample.values[i] = n * 31 + i;
    return sample;
}
} // namespace

// Runs the same refresh timer and the same probe under each setting, so the rows differ only in
// what the log does. addSample is called with the log off too, which gives the baseline.
void benchLateness(int seconds)
{
    std::printf("\nUI-thread lateness of a 10 ms timer, one refresh a second for %d s "
                "(addSample as the window calls it after each refresh)\n",
                seconds);
    std::printf("  %-40s %8s %8s %8s %10s %8s\n", "", "median", "p99", "max", "addSample", "rows");
    std::printf("  %-40s %8s %8s %8s %10s %8s\n", "", "ms", "ms", "ms", "max us", "");
    const Setting settings[] = {{"logging off", false, 0},
                                {"logging on, this disk", true, 0},
                                {"logging on, each sync 500 ms (injected)", true, 500}};
    for (const Setting &setting : settings) {
        // A new folder for each setting, removed with its contents at the end of the pass.
        QTemporaryDir dir(QDir::current().filePath(QStringLiteral("log-bench-XXXXXX")));
        QMainWindow window;
        auto *views = new Views(&window, window.menuBar());
        if (setting.logging) {
            DataLog::Options options;
            if (setting.syncDelayMs > 0)
                options.io = slowSync(std::chrono::milliseconds(setting.syncDelayMs));
            views->dataLog().setOptions(options);
            if (!views->startLog(dir.filePath(QStringLiteral("bench.csv"))))
                qFatal("the log did not start");
        }
        // Counts the samples handed over; the last column prints it after the rows written, as in
        // 20/20.
        int refreshes = 0;
        double longestCallUs = 0;
        QTimer refresh;
        refresh.setTimerType(Qt::PreciseTimer);
        // Runs on the UI thread, so the time addSample takes is time the thread is blocked. Only
        // the longest call is kept, in microseconds.
        QObject::connect(&refresh, &QTimer::timeout, &refresh, [&] {
            QElapsedTimer call;
            call.start();
            views->addSample(sampleAt(++refreshes));
            longestCallUs = std::max(longestCallUs, double(call.nsecsElapsed()) / 1e3);
        });
        UiProbe probe;
        probe.start();
        refresh.start(1000);
        // The extra 100 ms let the last tick in: for 20 s the ticks fall at about 1000 to 20000 ms
        // and the loop runs until 20100.
        runFor(seconds * 1000 + 100);
        refresh.stop();
        // The probe stops before the wait for the last rows, so that wait adds no intervals to the
        // figures. The wait grows with the injected delay: 700 ms when each sync takes 500 ms
        // more.
        probe.stop();
        // The last rows reach the file before they are counted.
        runFor(setting.syncDelayMs + 200);
        const Summary late = probe.lateness();
        std::printf("  %-40s %8.2f %8.2f %8.2f %10.1f %4lld/%-3d\n", setting.name, late.median,
                    late.p99, late.max, longestCallUs,
                    static_cast<long long>(views->dataLog().counts().written), refreshes);
    }
}
