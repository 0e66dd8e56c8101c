// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A data log opened for replay and checked whole before anything is served: the checking pass
// streams the file once (replaylog.h), and the replay reads it again from the start, up to the
// end of the rows that were checked.

#include "replaylog.h"

#include <string>
#include <utility>

// An open file descriptor, closed when it goes.
class LogDescriptor
{
public:
    explicit LogDescriptor(int fd = -1) : fd_(fd) {}
    LogDescriptor(LogDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    LogDescriptor &operator=(LogDescriptor &&other) noexcept;
    LogDescriptor(const LogDescriptor &) = delete;
    LogDescriptor &operator=(const LogDescriptor &) = delete;
    ~LogDescriptor();

    int fd() const { return fd_; }

private:
    int fd_;
};

struct CheckedLog
{
    LogDescriptor file;
    ReplayLogSummary summary;
};

// Opens the regular file at path and checks every row; throws LogError when it cannot be
// opened or read, is not a regular file (it is read twice), or is not a panel log.
CheckedLog openCheckedLog(const std::string &path);

// "name:line:column: what", or "name: what" for a fault of the whole file.
std::string logErrorText(const std::string &name, const LogError &error);
