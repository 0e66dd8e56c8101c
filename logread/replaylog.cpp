// SPDX-License-Identifier: GPL-3.0-or-later
#include "replaylog.h"

#include "logtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>

using namespace RegisterMap;

namespace {
// Turns the records of a panel log into checked rows, and sums up a whole log in one pass. The
// constructor reads the header, which settles the form of the log for every row after it. next()
// then checks the column count and the time, and hands the record to decode() or decodeEarlier(),
// which share readValues() for the channel values. The methods work on the one record held in
// fields_, so a row must be decoded before the next is read. checkReplayLog() drives the same
// reader to the end, so a log it accepts has passed the same checks that next() makes.
constexpr std::size_t TimeColumn = 0;
constexpr std::size_t FirstChannel = 1;
// 4 analog inputs, 6 contacts, 6 counters, 4 relays, 2 analog outputs and 3 PWM channels. This
// puts event at index 26 and makes 31 columns in all, 27 in the earlier form.
constexpr std::size_t Channels = 25;
constexpr std::size_t EventColumn = FirstChannel + Channels;
constexpr std::size_t KindColumn = EventColumn + 1;
constexpr std::size_t ErrorNumberColumn = KindColumn + 1;
constexpr std::size_t ErrorTextColumn = ErrorNumberColumn + 1;
constexpr std::size_t DroppedColumn = ErrorTextColumn + 1;
constexpr std::size_t Columns = DroppedColumn + 1;
constexpr std::size_t EarlierColumns = EventColumn + 1;

// The order is that of the column constants above; the header check and the error messages both
// index this table by column.
constexpr std::array<const char *, Columns> columnNames{
    "time", "ain1", "ain2",  "ain3", "ain4",         "di1",        "di2",    "di3",
    "di4",  "di5",  "di6",   "cnt1", "cnt2",         "cnt3",       "cnt4",   "cnt5",
    "cnt6", "do1",  "do2",   "do3",  "do4",          "aout1",      "aout2",  "pwm1",
    "pwm2", "pwm3", "event", "kind", "error_number", "error_text", "dropped"};

struct Range
{
    std::int64_t min, max;
};

// The values a channel of the unit can hold (docs/protocol.md), in the order of the columns.
Range channelRange(std::size_t channel)
{
    // The bounds are running totals of the channel groups: 4, then 4 + 6 = 10, 16, 20 and 22; what
    // remains is PWM.
    if (channel < 4)
        return {-32768, 32767}; // analog inputs
    if (channel < 10)
        return {0, 1}; // contact inputs
    if (channel < 16)
        return {0, CounterMax};
    if (channel < 20)
        return {0, 1}; // relays
    if (channel < 22)
        return {0, AoutMax};
    return {0, PwmMax};
}

std::string quoted(const std::string &text)
{
    // Counted in bytes; it keeps a message short when a field is very long.
    constexpr std::size_t Shown = 40;
    return '"' + (text.size() > Shown ? text.substr(0, Shown) + "..." : text) + '"';
}

std::optional<std::int64_t> wholeNumber(const std::string &text)
{
    std::int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so 12x is refused because stop falls
    // short of the end. A leading blank or plus sign and a number too big for 64 bits fail through
    // error.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Two digits at text[at]; -1 when they are not digits.
int twoDigits(const std::string &text, std::size_t at)
{
    const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    return digit(at) && digit(at + 1) ? (text[at] - '0') * 10 + (text[at + 1] - '0') : -1;
}

// "2026-12-31T09:30:00.125+09:00" as milliseconds since the epoch (UTC); empty for any other
// form or an impossible date or time.
std::optional<std::int64_t> isoTimeMs(const std::string &text)
{
    // d stands for a digit and + for either sign; any other character must match itself. Once the
    // shape fits, the twoDigits calls below cannot return -1.
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.ddd+dd:dd";
    if (text.size() != shape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = text[i];
        const bool fits = shape[i] == 'd'   ? c >= '0' && c <= '9'
                          : shape[i] == '+' ? c == '+' || c == '-'
                                            : c == shape[i];
        if (!fits)
            return std::nullopt;
    }
    const int year = twoDigits(text, 0) * 100 + twoDigits(text, 2);
    const int hour = twoDigits(text, 11), minute = twoDigits(text, 14);
    const int second = twoDigits(text, 17);
    const int millisecond = twoDigits(text, 20) * 10 + (text[22] - '0');
    const int offsetHours = twoDigits(text, 24), offsetMinutes = twoDigits(text, 27);
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(twoDigits(text, 5)),
                                           std::chrono::day(twoDigits(text, 8))};
    // The shape alone lets through dates such as 2026-02-30, which ok() refuses. A leap second,
    // written as 60, is refused too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59 || offsetHours > 23 ||
        offsetMinutes > 59)
        return std::nullopt;
    const std::int64_t days = std::chrono::sys_days(date).time_since_epoch().count();
    // The offset is subtracted to reach UTC: 09:30+09:00 is 570 - 540 = 30 minutes, so 00:30 on
    // the same day. With an offset of -09:00 it would be 1110, so 18:30.
    const std::int64_t offset = (text[23] == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
    const std::int64_t minutes = days * 1440 + hour * 60 + minute - offset;
    return (minutes * 60 + second) * 1000 + millisecond;
}
} // namespace

ReplayLogReader::ReplayLogReader(int fd, off_t limit) : csv_(fd, limit)
{
    bool header = false;
    try {
        header = csv_.next(fields_);
    } catch (const LogError &error) {
        if (error.position().line == 0)
            throw;
        throw LogError(error.position(), std::string("not a panel log: ") + error.what());
    }
    if (!header)
        throw LogError("the file is empty; a panel log starts with its header line");
    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // A byte order mark would otherwise count as part of the first name, and "time" would not
    // match.
    std::string &first = fields_.front().text;
    if (first.starts_with(byteOrderMark))
        first.erase(0, byteOrderMark.size());
    // Only the columns both sides have are compared, which keeps columnNames[i] in bounds and
    // reports a wrong name ahead of a wrong count.
    const std::size_t count = std::min(fields_.size(), Columns);
    for (std::size_t i = 0; i < count; ++i)
        if (fields_[i].text != columnNames[i])
            throw LogError(fields_[i].start,
                           "not a panel log: the header's column " + std::to_string(i + 1) +
                               " is " + quoted(fields_[i].text) + " where a panel log has \"" +
                               columnNames[i] + '"');
    if (fields_.size() > Columns)
        throw LogError(
            fields_[Columns].start,
            "not a panel log: the header goes on after \"dropped\", where a panel log's ends");
    // Here count equals the number of fields and is below Columns, so columnNames[count] is the
    // first name the header lacks. A header that stops between the two forms, say after kind, is
    // refused as well.
    if (fields_.size() != Columns && fields_.size() != EarlierColumns)
        throw LogError(fields_.back().start,
                       "not a panel log: the header ends after " + quoted(fields_.back().text) +
                           " where a panel log's goes on with \"" + columnNames[count] + '"');
    earlierForm_ = fields_.size() == EarlierColumns;
}

std::optional<ReplayRow> ReplayLogReader::next()
{
    if (!csv_.next(fields_))
        return std::nullopt;
    const std::size_t expected = earlierForm_ ? EarlierColumns : Columns;
    // The first surplus field gives the position. After this and the next check a row has exactly
    // the expected columns, which the decoders rely on when they index fields_.
    if (fields_.size() > expected)
        throw LogError(fields_[expected].start, "the row has " + std::to_string(fields_.size()) +
                                                    " columns, more than the header's " +
                                                    std::to_string(expected));
    // A missing field has no position, so the error points at the last one present.
    if (fields_.size() < expected)
        throw LogError(fields_.back().start, "the row ends after column " +
                                                 std::to_string(fields_.size()) + " (" +
                                                 columnNames[fields_.size() - 1] +
                                                 "), the header has " + std::to_string(expected));
    const CsvField &time = fields_[TimeColumn];
    const auto ms = isoTimeMs(time.text);
    if (!ms)
        throw LogError(time.start, "time: " + quoted(time.text) +
                                       " is not a time as the panel writes it, such as "
                                       "2026-12-31T09:30:00.125+09:00");
    // Equal times pass. The comparison is made in UTC, so a change of offset does no harm:
    // 01:30+00:00 may follow 10:00+09:00, which is 01:00 UTC.
    if (lastTimeMs_ && *ms < *lastTimeMs_)
        throw LogError(time.start, "time: " + time.text +
                                       " is earlier than the time of the row above, on line " +
                                       std::to_string(lastLine_) + ": the rows are out of order");
    ReplayRow row = earlierForm_ ? decodeEarlier() : decode();
    row.timeMs = *ms;
    // The line where the row starts; a quoted text with line breaks can carry the row over several
    // lines.
    row.line = time.start.line;
    // Set only after the row has decoded, so a row that throws does not become the one the next is
    // compared with.
    lastTimeMs_ = ms;
    lastLine_ = row.line;
    return row;
}

ReplayRow ReplayLogReader::decode() const
{
    ReplayRow row;
    const CsvField &kind = fields_[KindColumn];
    if (kind.text == "refresh") {
        row.kind = ReplayRow::Kind::Refresh;
        readValues(row);
        // Two calls, because the kind column between the two ranges is filled.
        expectEmpty(EventColumn, EventColumn + 1, "a refresh");
        expectEmpty(ErrorNumberColumn, Columns, "a refresh");
    } else if (kind.text == "event") {
        row.kind = ReplayRow::Kind::Event;
        expectEmpty(FirstChannel, EventColumn, "an event");
        const CsvField &event = fields_[EventColumn];
        // Tested on the raw field; decoding then adds only control characters in valid UTF-8, so
        // the text stays well-formed.
        if (!isUtf8(event.text))
            throw LogError(event.start, "event: the text is not UTF-8");
        row.text = decodeLogText(event.text);
        expectEmpty(ErrorNumberColumn, Columns, "an event");
    } else if (kind.text == "gap") {
        row.kind = ReplayRow::Kind::Gap;
        expectEmpty(FirstChannel, KindColumn, "a gap");
        const CsvField &number = fields_[ErrorNumberColumn];
        const auto value = wholeNumber(number.text);
        // wholeNumber gives 64 bits, so a value outside the 32-bit range is still seen here as it
        // was written. The number and the text of a gap are checked but not kept in the row.
        if (!value || *value < INT32_MIN || *value > INT32_MAX)
            throw LogError(number.start,
                           "error_number: " + quoted(number.text) + " is not a failure number");
        const CsvField &text = fields_[ErrorTextColumn];
        if (!isUtf8(text.text))
            throw LogError(text.start, "error_text: the text is not UTF-8");
        expectEmpty(DroppedColumn, Columns, "a gap");
    } else if (kind.text == "dropped") {
        row.kind = ReplayRow::Kind::Dropped;
        expectEmpty(FirstChannel, KindColumn, "a dropped");
        expectEmpty(ErrorNumberColumn, DroppedColumn, "a dropped");
        const CsvField &dropped = fields_[DroppedColumn];
        const auto value = wholeNumber(dropped.text);
        // The count is checked but not kept in the row; the kind is all a caller learns.
        if (!value || *value < 0)
            throw LogError(dropped.start,
                           "dropped: " + quoted(dropped.text) + " is not a count of rows");
    } else {
        throw LogError(kind.start, "kind: " + quoted(kind.text) +
                                       " is none of refresh, event, gap and dropped");
    }
    return row;
}

ReplayRow ReplayLogReader::decodeEarlier() const
{
    ReplayRow row;
    const CsvField &event = fields_[EventColumn];
    // This form has no kind column, so the values decide: a single filled channel makes the row a
    // refresh, and readValues then refuses it if another channel is empty. A row with neither
    // values nor text passes as an event with empty text.
    const bool values = std::any_of(fields_.begin() + FirstChannel, fields_.begin() + EventColumn,
                                    [](const CsvField &field) { return !field.text.empty(); });
    if (!values) {
        row.kind = ReplayRow::Kind::Event;
        if (!isUtf8(event.text))
            throw LogError(event.start, "event: the text is not UTF-8");
        row.text = event.text; // this form wrote the text as it came
        return row;
    }
    if (!event.text.empty())
        throw LogError(event.start, "event: a row with values leaves it empty");
    row.kind = ReplayRow::Kind::Refresh;
    readValues(row);
    return row;
}

void ReplayLogReader::readValues(ReplayRow &row) const
{
    // Filled completely before the image is touched, so the image gets values only when all of
    // them have passed.
    std::array<std::int64_t, Channels> values{};
    for (std::size_t i = 0; i < Channels; ++i) {
        const CsvField &field = fields_[FirstChannel + i];
        const char *name = columnNames[FirstChannel + i];
        if (field.text.empty())
            throw LogError(field.start,
                           std::string(name) + ": empty, but a refresh row holds all 25 values");
        const auto value = wholeNumber(field.text);
        if (!value)
            throw LogError(field.start, std::string(name) + ": " + quoted(field.text) +
                                            " is not a whole number");
        const Range range = channelRange(i);
        if (*value < range.min || *value > range.max)
            throw LogError(field.start, std::string(name) + ": " + field.text +
                                            " is outside its range, " + std::to_string(range.min) +
                                            " to " + std::to_string(range.max));
        values[i] = *value;
    }
    // value moves on by the size of the group just copied, so the groups start at 0, 4, 10, 16, 20
    // and 22, the same bounds as in channelRange. The copies must stay in column order. Counters
    // use DiChannels, as there is one for each contact input.
    StatusImage &image = row.image;
    auto value = values.begin();
    std::copy_n(value, AinChannels, image.ain.begin());
    std::copy_n(value += AinChannels, DiChannels, image.di.begin());
    std::copy_n(value += DiChannels, DiChannels, image.counter.begin());
    std::copy_n(value += DiChannels, DoChannels, image.relay.begin());
    std::copy_n(value += DoChannels, AoutChannels, image.aout.begin());
    std::copy_n(value += AoutChannels, PwmChannels, image.pwm.begin());
}

// Checks the columns from first up to but not including end, and reports the leftmost one that is
// filled.
void ReplayLogReader::expectEmpty(std::size_t first, std::size_t end, const char *kind) const
{
    for (std::size_t i = first; i < end; ++i)
        if (!fields_[i].text.empty())
            throw LogError(fields_[i].start, std::string(columnNames[i]) + ": " +
                                                 quoted(fields_[i].text) + ", but " + kind +
                                                 " row leaves it empty");
}

// Any fault leaves as a LogError from the reader, so a summary is returned only for a log whose
// rows all passed. Memory use does not grow with the number of rows, since only the first refresh
// image is kept.
ReplayLogSummary checkReplayLog(int fd)
{
    ReplayLogReader reader(fd);
    ReplayLogSummary summary;
    summary.earlierForm = reader.earlierForm();
    while (const auto row = reader.next()) {
        // The count is still 0 before the first row is added, whatever its kind.
        if (summary.rows++ == 0)
            summary.firstMs = row->timeMs;
        // Overwritten by each row; since times never go back, firstMs to lastMs spans the log.
        summary.lastMs = row->timeMs;
        if (row->kind == ReplayRow::Kind::Refresh && !summary.firstImage)
            summary.firstImage = row->image;
        // The comparison adds 1 or 0.
        summary.events += row->kind == ReplayRow::Kind::Event;
        summary.gaps += row->kind == ReplayRow::Kind::Gap;
    }
    if (summary.rows == 0)
        throw LogError("the log holds no rows after its header");
    summary.bytes = reader.consumed();
    return summary;
}
