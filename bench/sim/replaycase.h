// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The simulator replaying a day's data log (daylog.h): how soon it answers after it starts,
// how late each row is served against its scheduled time, and the simulator's peak memory and
// CPU time, once with a client that reads the status image without pause and once alone.

#include "summary.h"

#include <cstdint>
#include <QString>

struct ReplayFigures
{
    std::int64_t rows = 0;
    std::int64_t events = 0;
    double logMB = 0;
    double speed = 1;
    // From the program's start to the first status reply: the log's checking pass included.
    double firstAnswerMs = 0;
    // Each refresh row's lateness: when the client first saw it less when it was due, both
    // counted from the start the rows seen fit best (the smallest such difference), so the
    // figures hold the scheduler's and the client's lateness, not the start.
    Summary driftMs;
    std::int64_t refreshRows = 0;
    std::int64_t rowsSeen = 0;
    double pollMs = 0; // the client's median round trip, the resolution of the drift
    std::int64_t datagrams = 0;
    // The simulator with the client: peak resident size, CPU time and the time it ran.
    long peakKiB = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    // The same replay with no client at all.
    long alonePeakKiB = 0;
    double aloneCpuSeconds = 0;
    double aloneWallSeconds = 0;
};

// Writes a log of rows rows to a temporary folder and replays it at speed, twice; throws
// std::runtime_error when the simulator does not start, answer or finish.
ReplayFigures replayCase(const QString &program, std::int64_t rows, double speed);
