// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data log's benchmarks and what they share. Each writes its files in a new folder under
// the current one, so the figures are those of the disk the benchmark runs on.

#include "datalog.h"
#include "summary.h"

#include <chrono>
#include <QElapsedTimer>
#include <QTimer>
#include <vector>

// The writer's file calls with a delay injected before each sync (then the real sync): a disk
// whose every sync takes that long, without a slow disk.
LogIo slowSync(std::chrono::milliseconds delay);

// How late the UI thread handles a 10 ms precise timer: for each interval the time past those
// 10 ms. A block of the thread shows whole as one late interval.
class UiProbe
{
public:
    static constexpr int PeriodMs = 10;

    UiProbe();
    void start();
    void stop() { timer_.stop(); }
    Summary lateness() const { return summarize(latenessMs_); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    std::vector<double> latenessMs_;
};

// Runs the event loop for ms milliseconds.
void runFor(int ms);

void benchLateness(int seconds);
void benchThroughput(int seconds);
void benchBurst(int datagrams);
