// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvreader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
// Splits a byte stream into CSV rows, one per call of next, noting where each field starts. next
// runs a state machine over a buffer that fill reloads from the descriptor, so a row or field may
// span several reads. consumed_ and position_ advance only when a row is complete, and so mark the
// end of the last whole row. Malformed input and read errors end in a LogError.
constexpr std::size_t ReadChunk = 64 * 1024;

// UTF-8 continuation bytes have the form 10xxxxxx; skipping them makes columns count characters,
// so the two bytes C3 A9 take one column.
bool startsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

[[noreturn]] void rowTooLong(TextPosition start)
{
    throw LogError(start, "this row is longer than 1 MiB, which no panel log holds");
}

// The bytes that end or break an unquoted field.
bool endsUnquoted(char c)
{
    return c == ',' || c == '\r' || c == '\n' || c == '"';
}
} // namespace

CsvReader::CsvReader(int fd, off_t limit) : fd_(fd), left_(limit), buffer_(ReadChunk) {}

bool CsvReader::fill()
{
    // left_ is the number of bytes still allowed; a negative value means no limit and is not
    // counted down.
    if (left_ == 0)
        return false;
    // With a limit of 100000, a full first read takes 65536 bytes and the next asks for 34464.
    const std::size_t want =
        left_ < 0 ? buffer_.size() : std::min<std::size_t>(buffer_.size(), left_);
    ssize_t got = 0;
    do
        got = ::read(fd_, buffer_.data(), want);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        throw LogError(std::string("cannot read it: ") + std::strerror(errno));
    if (left_ > 0)
        left_ -= got;
    // This discards the old content, so fill may be called only when the buffer is used up.
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    return got > 0;
}

bool CsvReader::next(std::vector<CsvField> &fields)
{
    enum class State
    {
        FieldStart,
        Unquoted,
        Quoted,
        QuoteInQuoted,
        AfterCr
    };
    State state = State::FieldStart;
    std::size_t count = 0;
    std::size_t bytes = 0;
    TextPosition at = position_; // of the next byte
    TextPosition quoteAt;
    TextPosition crAt;
    const auto finish = [&] {
        // The vector may still hold more fields from a longer earlier row; these are cut off here.
        fields.resize(count);
        consumed_ += static_cast<off_t>(bytes);
        position_ = at;
        return true;
    };
    for (;;) {
        if (begin_ == end_ && !fill()) {
            // A row returns as soon as its LF is read, so no bytes here means the input ended
            // cleanly between rows.
            if (bytes == 0)
                return false;
            if (state == State::Quoted)
                throw LogError(quoteAt, "the file ends inside the quoted field that starts here");
            throw LogError(at, "the file ends inside a row: its line end is missing");
        }
        if (state == State::Unquoted) {
            // The run of plain bytes at once: most of a log is numbers.
            const char *run = buffer_.data() + begin_;
            const char *stop = std::find_if(run, run + (end_ - begin_), endsUnquoted);
            const auto length = static_cast<std::size_t>(stop - run);
            fields[count - 1].text.append(run, length);
            at.column += std::count_if(run, stop, startsCharacter);
            begin_ += length;
            bytes += length;
            // The continue skips the length check below, so a field that fills buffer after buffer
            // must be checked here.
            if (begin_ == end_) {
                if (bytes > MaxRecordBytes)
                    rowTooLong(position_);
                continue;
            }
        }
        const char c = buffer_[begin_++];
        if (++bytes > MaxRecordBytes)
            rowTooLong(position_);
        // Keeps the position of c itself, since at moves past it before an error may need it.
        const TextPosition here = at;
        if (c == '\n')
            at = {at.line + 1, 1};
        else if (startsCharacter(c))
            ++at.column;
        // After a field, a comma starts the next one and a CR or an LF ends the row.
        bool rowEnds = false;
        // Returns whether c ended the field. An LF right at a field's start still leaves an empty
        // field, so "1,\n" has two and a blank line has one.
        const auto endsField = [&] {
            if (c == ',') {
                state = State::FieldStart;
            } else if (c == '\r') {
                crAt = here;
                state = State::AfterCr;
            } else if (c == '\n') {
                rowEnds = true;
            } else {
                return false;
            }
            return true;
        };
        switch (state) {
        case State::FieldStart:
            // Strings left from the previous row are reused; the vector grows only when this row
            // has more fields.
            if (count == fields.size())
                fields.emplace_back();
            fields[count].text.clear();
            fields[count].start = here;
            ++count;
            if (c == '"') {
                quoteAt = here;
                state = State::Quoted;
            } else if (!endsField()) {
                fields[count - 1].text.push_back(c);
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            if (c == '"')
                throw LogError(here, "a quote inside a field that is not quoted");
            if (!endsField())
                fields[count - 1].text.push_back(c);
            break;
        // Commas and line ends are plain text here, so a quoted field may span lines.
        case State::Quoted:
            if (c == '"')
                state = State::QuoteInQuoted;
            else
                fields[count - 1].text.push_back(c);
            break;
        case State::QuoteInQuoted:
            // A doubled quote stands for one: "a""b" in the file gives a"b.
            if (c == '"') {
                fields[count - 1].text.push_back(c);
                state = State::Quoted;
            } else if (!endsField()) {
                throw LogError(here, "after the closing quote of a field comes a comma or the "
                                     "line end");
            }
            break;
        case State::AfterCr:
            // Only CR followed by LF ends a row; the error points at the CR, not at the byte after
            // it.
            if (c != '\n')
                throw LogError(crAt, "a carriage return that does not end the line");
            rowEnds = true;
            break;
        }
        if (rowEnds)
            return finish();
    }
}
