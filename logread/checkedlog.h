// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A data log opened for replay and checked whole before anything is served: the checking pass
// streams the file once (replaylog.h), and the replay reads it again from the start, up to the
// end of the rows that were checked. Also how a log is opened to be read, and how a fault in
// it is named.

#include "filehandle.h"
#include "replaylog.h"

#include <string>

struct CheckedLog
{
    FileHandle file;
    ReplayLogSummary summary;
};

// Opens the regular file at path to read it from its start; throws LogError when it cannot be
// opened, and with the reason notRegular when it is not a regular file (a named pipe nobody
// writes to does not hold the call).
FileHandle openLogToRead(const std::string &path, const std::string &notRegular);

// Opens the regular file at path and checks every row; throws LogError when it cannot be
// opened or read, is not a regular file (it is read twice), or is not a panel log.
CheckedLog openCheckedLog(const std::string &path);

// "name:line:column: what", or "name: what" for a fault of the whole file.
std::string logErrorText(const std::string &name, const LogError &error);
