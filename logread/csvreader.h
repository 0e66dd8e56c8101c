// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads CSV records (RFC 4180) from a file descriptor as a stream: a fixed read buffer and the
// record at hand are all it holds, whatever the file's size. Each field keeps where it starts
// (line and character column, both from 1), so that an error can point at it. Records end with
// CRLF or a bare LF; a field that holds a comma, a quote or a line break is quoted, and a quote
// inside it is doubled.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

// Where something is in the file. Columns count characters (UTF-8 code points).
struct TextPosition
{
    std::int64_t line = 1;
    std::int64_t column = 1;
};

// A failure to read the log: where (a line of 0 when it concerns the whole file) and what.
class LogError : public std::runtime_error
{
public:
    LogError(TextPosition position, const std::string &what)
        : std::runtime_error(what), position_(position)
    {
    }
    explicit LogError(const std::string &what) : LogError({0, 0}, what) {}

    TextPosition position() const { return position_; }

private:
    TextPosition position_;
};

struct CsvField
{
    std::string text;
    TextPosition start;
};

class CsvReader
{
public:
    // A record longer than this is refused: it cannot be one of the panel's rows.
    static constexpr std::size_t MaxRecordBytes = 1024 * 1024;

    // Reads fd from its present offset, at most limit bytes (-1: to the end).
    explicit CsvReader(int fd, off_t limit = -1);

    // The next record's fields; false at the end of the input. Throws LogError for input that
    // is not CSV, a record beyond MaxRecordBytes, a last record without its line end and a
    // failed read. The fields' storage is reused from one record to the next.
    bool next(std::vector<CsvField> &fields);

    // Bytes taken from the input up to the end of the last whole record.
    off_t consumed() const { return consumed_; }
    // Where the next record starts.
    TextPosition position() const { return position_; }

private:
    bool fill();

    int fd_;
    off_t left_;
    off_t consumed_ = 0;
    TextPosition position_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};
