// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data log: a CSV file (csvrow.h) that grows by one row per refresh or event datagram.
// Each row goes to the disk before write() returns (written, then synced), so a crash or a
// power loss loses at most the row being written. An existing file is appended to, never
// truncated; only a new, empty file gets the header.
//
// Any failure throws Failure and closes the log; rows already written stay as they are, and a
// row that was only partly written is cut off again so the file still parses.

#include "channelsample.h"

#include <QFile>

// Failure numbers of the data log, after the numbers a desktop runtime traditionally gives
// these file errors.
namespace LogFailure {
constexpr qint32 DeviceIoError = 57;
constexpr qint32 DiskFull = 61;
constexpr qint32 PermissionDenied = 70;
constexpr qint32 AccessError = 75; // any other file error
constexpr qint32 PathNotFound = 76;
} // namespace LogFailure

class DataLog
{
public:
    // Opens (or creates) path for appending; throws Failure when it cannot.
    void open(const QString &path);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    QString path() const { return isOpen() ? file_.fileName() : QString(); }

    void writeSample(const ChannelSample &sample);
    void writeEvent(const QDateTime &time, const QString &text);

private:
    void write(const QByteArray &row);
    [[noreturn]] void fail(const QString &what, int errnum);

    QFile file_;
};
