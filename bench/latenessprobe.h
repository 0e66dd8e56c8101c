// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How late the UI thread handles a timer: a 10 ms precise timer on the calling thread, and for
// each of its intervals the time past those 10 ms. A thread that handles its events at once
// shows about none; one that blocks shows the whole block as one late interval.

#include "summary.h"

#include <QElapsedTimer>
#include <QTimer>

#include <vector>

class LatenessProbe
{
public:
    static constexpr int PeriodMs = 10;

    LatenessProbe();

    void start();
    void stop();
    // Of the intervals since start, in milliseconds.
    Summary lateness() const { return summarize(latenessMs_); }
    std::size_t intervals() const { return latenessMs_.size(); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    std::vector<double> latenessMs_;
};
