// SPDX-License-Identifier: GPL-3.0-or-later
#include "datalog.h"

#include "csvrow.h"
#include "failure.h"

#include <cerrno>
#include <cstring>
#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace {
qint32 failureNumber(int errnum)
{
    switch (errnum) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return LogFailure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return LogFailure::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return LogFailure::PathNotFound;
    case EIO:
        return LogFailure::DeviceIoError;
    default:
        return LogFailure::AccessError;
    }
}

// True when the file is empty or its last byte ends a line; a file that cannot be read is
// taken as ending well, as nothing better can be known.
bool endsWithLineBreak(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || !file.seek(file.size() - 1))
        return true;
    char last = 0;
    return !file.getChar(&last) || last == '\n';
}
} // namespace

void DataLog::open(const QString &path)
{
    close();
    const bool endsWell = endsWithLineBreak(path);
    file_.setFileName(path);
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        const int errnum = errno;
        throw Failure(QStringLiteral("記録ファイル %1 を開けません: %2")
                          .arg(QDir::toNativeSeparators(path), file_.errorString()),
                      failureNumber(errnum));
    }
    if (file_.size() == 0)
        write(csvHeader());
    else if (!endsWell)
        // The last row was cut short (a crash while it was written): start on a line of its
        // own, so that row stays the only one spoilt.
        write("\r\n");
}

void DataLog::close()
{
    file_.close();
}

void DataLog::writeSample(const ChannelSample &sample)
{
    write(csvSampleRow(sample));
}

void DataLog::writeEvent(const QDateTime &time, const QString &text)
{
    write(csvEventRow(time, text));
}

void DataLog::write(const QByteArray &row)
{
    if (!isOpen())
        return;
    // On Linux an open file whose folder was removed takes rows that nobody can ever read.
    if (!QFileInfo::exists(file_.fileName()))
        fail(QStringLiteral("ファイルまたはフォルダーがなくなりました"), ENOENT);
    const qint64 before = file_.size();
    errno = 0;
    const qint64 written = file_.write(row);
    if (written != row.size()) {
        const int errnum = errno;
        const QString reason = file_.errorString();
        if (written > 0)
            file_.resize(before);
        fail(reason, errnum);
    }
    // A pipe or a character device cannot be synced (EINVAL); what it took has gone anyway.
    if (::fsync(file_.handle()) != 0 && errno != EINVAL) {
        const int errnum = errno;
        fail(QString::fromLocal8Bit(std::strerror(errnum)), errnum);
    }
}

void DataLog::fail(const QString &what, int errnum)
{
    const QString path = QDir::toNativeSeparators(file_.fileName());
    file_.close();
    throw Failure(QStringLiteral("記録ファイル %1 に書き込めません: %2").arg(path, what),
                  failureNumber(errnum));
}
