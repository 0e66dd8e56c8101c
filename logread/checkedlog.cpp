// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkedlog.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

// Opens a log for reading and, for a replay, checks it whole and returns the handle together with
// the summary. The file type is tested on the open descriptor rather than the path, so the file
// tested is the one that is read. Faults are thrown as LogError, which logErrorText turns into a
// message.
FileHandle openLogToRead(const std::string &path, const std::string &notRegular)
{
    // Without blocking: a named pipe nobody writes to must not hold the caller.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.fd() < 0)
        throw LogError(std::string("cannot open it: ") + std::strerror(errno));
    struct stat status
    {
    };
    if (::fstat(file.fd(), &status) != 0)
        throw LogError(std::string("cannot read it: ") + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw LogError(notRegular);
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

CheckedLog openCheckedLog(const std::string &path)
{
    FileHandle file = openLogToRead(path, "it is not a regular file; a log to replay is read "
                                          "twice, so it must be a file");
    ReplayLogSummary summary = checkReplayLog(file.fd());
    return {std::move(file), std::move(summary)};
}

std::string logErrorText(const std::string &name, const LogError &error)
{
    const TextPosition at = error.position();
    if (at.line == 0)
        return name + ": " + error.what();
    return name + ':' + std::to_string(at.line) + ':' + std::to_string(at.column) + ": " +
           error.what();
}
