// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A data log as the panel writes it, for the replay case: one row a second from
// 2026-12-31T00:00:00.000+09:00, each refresh row with its own row number in cnt1 so that a
// client can tell which row it is served, and an event row instead of a refresh every minute.

#include <cstdint>
#include <string>

struct DayLog
{
    std::int64_t rows = 0;
    std::int64_t events = 0;
    std::int64_t bytes = 0;
};

// Row n (from 0) is an event when n % 60 == 59; throws std::runtime_error when the file
// cannot be written.
DayLog writeDayLog(const std::string &path, std::int64_t rows);

inline bool isEventRow(std::int64_t row)
{
    return row % 60 == 59;
}
