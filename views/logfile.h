// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opening the data log's file, and the failures of its file operations. Only a regular file is
// logged to: the path is opened without blocking (a named pipe nobody reads cannot hold the
// caller), and a pipe, a device or a folder is refused. An existing file is appended to only
// when it is a log of the panel in the current form: its first line is the current header
// and its last line is complete. A log in the first form (csvEarlierHeader) is left as it is,
// and the log goes to a file beside it, named with "-v2" before the suffix (log.csv gives
// log-v2.csv); any other existing file is refused.
//
// Every failure is a Failure with a description in Japanese that names the path, read from
// errno before anything else can change it.

#include "filehandle.h"

#include <functional>
#include <QString>

class Failure;

struct LogFile
{
    FileHandle handle;
    QString path;      // the file opened: the path asked for, or the file beside it
    bool empty = true; // the header goes first
    // An existing log: its quotes are counted before anything is appended (a row cut inside a
    // quoted line break ends with a line break too), see checkQuotesBalanced.
    bool existing = false;
    // What to tell the operator: that the log goes to a file beside an earlier-form log.
    QString notice;
};

// Opens path to append rows to; throws Failure when it cannot or must not.
LogFile openLogFile(const QString &path);

// Throws Failure when the file holds an odd number of quotes: its last row was cut inside a
// quoted field. Reads the whole file; meant for the writer's thread. busy is called before
// each read, so a read that never ends shows as a stalled write.
void checkQuotesBalanced(const LogFile &file, const std::function<void()> &busy);

// Whether the file open as fd is still the one at path: false once it was renamed, removed
// or replaced (as log rotation does).
bool isStillAt(int fd, const QString &path);

// The file beside an earlier-form log at path: "-v2" before the suffix.
QString besidePath(const QString &path);

// "記録ファイル <path> に書き込めません: <reason>", the reason in Japanese, with the failure
// number of errnum.
Failure writeFailure(const QString &path, int errnum);
