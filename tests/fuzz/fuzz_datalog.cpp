// SPDX-License-Identifier: GPL-3.0-or-later
// The data log reader, which the simulator replays from and the trend opens a log with: any
// bytes either read as rows in time order or end in a LogError with a position inside the
// input, never anything else. Byte 0 chooses where the reading stops (as the replay's second
// pass stops at the byte its check reached); the rest is the file.
#include "checkedlog.h"
#include "fuzzcheck.h"
#include "replaylog.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t stop = data[0];
    const char *file = reinterpret_cast<const char *>(data + 1);
    const auto length = off_t(size - 1);
    const int fd = memfd_create("log", 0);
    check(fd >= 0);
    check(write(fd, file, size_t(length)) == length);
    check(lseek(fd, 0, SEEK_SET) == 0);
    // 0: to the end; otherwise that share of the file, in 255ths.
    const off_t limit = stop == 0 ? -1 : length * stop / 255;
    try {
        ReplayLogReader reader(fd, limit);
        std::int64_t lastMs = INT64_MIN, lastLine = 0;
        off_t lastConsumed = 0;
        while (const std::optional<ReplayRow> row = reader.next()) {
            check(row->line > lastLine);
            check(row->timeMs >= lastMs);
            check(reader.consumed() > lastConsumed && reader.consumed() <= length);
            lastLine = row->line;
            lastMs = row->timeMs;
            lastConsumed = reader.consumed();
        }
    } catch (const LogError &error) {
        const TextPosition at = error.position();
        check(at.line >= 0 && at.column >= 0 && at.line <= length + 1);
        check(!logErrorText("log.csv", error).empty());
    }
    close(fd);
    return 0;
}
