// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A data log of the panel (docs/datalog.md) read into a trend history, every row checked as the
// simulator checks a log to replay (replaylog.h): the refresh rows as samples, the gap and
// dropped rows as breaks in the lines, the event rows as events. Both forms of the log are read.
//
// The log does not say how the panel was polled, so a sample is joined to the one before it
// when no gap or dropped row lies between them and they are no further apart than 1.5 times
// the interval before them (a polling period the log shows), or, at the start of a log or after
// a break, than 1.5 times the longest polling period, 32 s. A restart of the panel or a manual
// refresh long after the others stands apart.
//
// The file is read as a stream; a log larger than the history keeps its newest rows, as the
// live trend does: the last TrendBuffer::defaultCapacity samples and gaps and the last
// TrendBuffer::defaultEventCapacity events.

#include "trendbuffer.h"

#include <atomic>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

struct TrendLog
{
    std::unique_ptr<TrendBuffer> history;
    qint64 rows = 0; // after the header
};

// Reads the log at path; throws LogError (csvreader.h) at the first fault, for a file that is
// not a regular one and for a log without rows. Returns nothing once stop is requested, which
// is looked at before each row; bytesRead holds how far it has read.
std::optional<TrendLog> readTrendLog(const std::string &path, std::stop_token stop,
                                     std::atomic<qint64> &bytesRead,
                                     qsizetype capacity = TrendBuffer::defaultCapacity,
                                     qsizetype eventCapacity = TrendBuffer::defaultEventCapacity);
