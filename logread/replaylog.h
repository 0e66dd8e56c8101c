// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The panel's data log as the simulator replays it (docs/replay.md). A header line, then one
// row per refresh, event datagram, failed refresh (gap) or count of rows the log could not
// keep (dropped). Columns: time, ain1..ain4, di1..di6, cnt1..cnt6, do1..do4, aout1, aout2,
// pwm1..pwm3, event, kind, error_number, error_text, dropped. The log's first form ends at
// event and has no kind: a row with the 25 values is a refresh, a row with only a time and an
// event is an event.
//
// Every row is checked as it is read: its columns, its time (ISO 8601 with milliseconds and
// the offset from UTC, never before the row above), each value within its channel's range,
// and the fields its kind leaves empty. The first fault throws LogError with its line and
// column.

#include "csvreader.h"
#include "statusimage.h"

#include <optional>
#include <string>
#include <vector>

struct ReplayRow
{
    enum class Kind
    {
        Refresh, // image holds the recorded values
        Event,   // text holds the datagram, as the unit sent it (UTF-8)
        Gap,     // the refresh failed: the unit did not answer
        Dropped, // rows the log did not keep; nothing to replay
    };
    Kind kind = Kind::Refresh;
    std::int64_t timeMs = 0; // milliseconds since 1970-01-01T00:00:00Z
    StatusImage image;
    std::string text;
    std::int64_t line = 0;
};

class ReplayLogReader
{
public:
    // Reads fd from its start, at most limit bytes (-1: to the end); reads the header at once.
    // Throws LogError for an empty file or a header that is not a panel log's.
    explicit ReplayLogReader(int fd, off_t limit = -1);

    // The next row; empty at the end. Throws LogError at the first fault.
    std::optional<ReplayRow> next();

    bool earlierForm() const { return earlierForm_; }
    // Bytes read up to the end of the last whole row.
    off_t consumed() const { return csv_.consumed(); }

private:
    ReplayRow decode() const;
    ReplayRow decodeEarlier() const;
    void readValues(ReplayRow &row) const;
    // kind: "a refresh", "an event", ...
    void expectEmpty(std::size_t first, std::size_t end, const char *kind) const;

    CsvReader csv_;
    std::vector<CsvField> fields_;
    bool earlierForm_ = false;
    std::optional<std::int64_t> lastTimeMs_;
    std::int64_t lastLine_ = 0;
};

// What the checking pass over a whole log found.
struct ReplayLogSummary
{
    std::int64_t rows = 0;
    std::int64_t events = 0;
    std::int64_t gaps = 0;
    off_t bytes = 0; // to the end of the last row
    std::int64_t firstMs = 0;
    std::int64_t lastMs = 0;
    bool earlierForm = false;
    std::optional<StatusImage> firstImage; // the first refresh's values
};

// Reads the whole log from its start as a stream and checks every row; throws LogError at the
// first fault, and for a log without rows.
ReplayLogSummary checkReplayLog(int fd);
