// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile.h"

#include "csvrow.h"
#include "failure.h"
#include "failurenumbers.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Finds the file a log may be appended to, and turns errno values into Failures with Japanese
// text. openLogFile goes through open, which looks at the path, opens it, looks again at what was
// opened and then judges a file with content by its first line and its last two bytes. The empty
// and existing flags it returns tell the caller what is still due before the first row: the
// header, or checkQuotesBalanced. Errno is handed on as an argument straight after the failing
// call, because later calls may overwrite it.
qint32 failureNumber(int errnum)
{
    switch (errnum) {
    // A quota or a file size limit counts as a full disk here; fileErrorText still words the three
    // apart.
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return FailureNumber::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return FailureNumber::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return FailureNumber::PathNotFound;
    case EIO:
        return FailureNumber::DeviceIoError;
    default:
        return FailureNumber::AccessError;
    }
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Reads made through readAt also fail with this wording, even those of checkQuotesBalanced after
// the file was opened.
Failure refusal(const QString &path, const QString &reason, qint32 number)
{
    return Failure(QStringLiteral("記録ファイル %1 を開けません: %2").arg(shown(path), reason),
                   number);
}

// The reason in Japanese for errnum.
QString fileErrorText(int errnum)
{
    switch (errnum) {
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダーがありません");
    case ENOTDIR:
        return QStringLiteral("パスの途中にフォルダーでないものがあります");
    case EISDIR:
        return QStringLiteral("フォルダーです");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが許可されていません");
    case EROFS:
        return QStringLiteral("読み取り専用のファイルシステムです");
    case ENOSPC:
        return QStringLiteral("ディスクに空きがありません");
    case EDQUOT:
        return QStringLiteral("ディスク使用量の上限に達しました");
    case EFBIG:
        return QStringLiteral("ファイルがこれ以上大きくなれません");
    case EIO:
        return QStringLiteral("入出力エラーが起きました");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("読み手のない名前付きパイプか、ないデバイスです");
    case ENAMETOOLONG:
        return QStringLiteral("パスが長すぎます");
    case ELOOP:
        return QStringLiteral("シンボリックリンクの参照が多すぎます");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ETXTBSY:
        return QStringLiteral("使用中のファイルです");
    // An errno without a text of its own keeps its number in the message, so 22 ends in "errno
    // 22".
    default:
        return QStringLiteral("ファイルを読み書きできません（errno %1）").arg(errnum);
    }
}

Failure openFailure(const QString &path, int errnum)
{
    return refusal(path, fileErrorText(errnum), failureNumber(errnum));
}

// Called once S_ISREG has failed, so the last return covers the kinds not named above it.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダーです");
    if (S_ISFIFO(mode))
        return QStringLiteral("名前付きパイプです");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("デバイスです");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケットです");
    return QStringLiteral("通常のファイルではありません");
}

// Reads up to size bytes at offset; fewer only at the end of the file.
QByteArray readAt(const QString &path, int fd, qint64 offset, qint64 size)
{
    // The buffer starts with undefined content, so it must be cut to the bytes really read before
    // it is returned.
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        // pread takes its own offset and leaves the file position alone. It may return less than
        // asked, hence the loop.
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(size - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw openFailure(path, errno);
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

enum class Form
{
    Current,
    Earlier,
    Other
};

// The current header must match whole, so a file cut off within it is not Current. The earlier one
// is looked for in the same bytes, as a prefix.
Form formOf(const QString &path, int fd, qint64 size)
{
    const QByteArray current = csvHeader();
    const QByteArray earlier = csvEarlierHeader();
    const QByteArray start = readAt(path, fd, 0, qMin<qint64>(size, current.size()));
    if (start == current)
        return Form::Current;
    return start.startsWith(earlier) ? Form::Earlier : Form::Other;
}

LogFile open(const QString &path, bool besideAnEarlierLog)
{
    // A path that names something other than a regular file is refused before it is opened.
    struct stat status = {};
    // A failing stat is passed over: a missing file is created below, and other errors come back
    // from the open itself.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw refusal(path, kindOf(status.st_mode), FailureNumber::AccessError);

    // Reading is needed as well as appending, since the header and the last bytes are checked
    // through this descriptor. O_NOCTTY keeps a terminal from becoming the controlling one.
    FileHandle handle(::open(QFile::encodeName(path).constData(),
                             O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                             0666));
    if (handle.fd() < 0)
        throw openFailure(path, errno);
    // What was opened is tested again: the path may have changed since it was looked at.
    if (::fstat(handle.fd(), &status) != 0)
        throw openFailure(path, errno);
    if (!S_ISREG(status.st_mode))
        throw refusal(path, kindOf(status.st_mode), FailureNumber::AccessError);
    // F_SETFL replaces the status flags, so this drops O_NONBLOCK, which was wanted for the open
    // only, and has to name O_APPEND again to keep it.
    if (::fcntl(handle.fd(), F_SETFL, O_APPEND) != 0)
        throw openFailure(path, errno);

    // A file just created and an old one of zero bytes are treated alike: both are empty and get a
    // header.
    LogFile file{std::move(handle), path, status.st_size == 0, status.st_size > 0, {}};
    if (file.empty)
        return file;
    switch (formOf(path, file.handle.fd(), status.st_size)) {
    case Form::Current:
        // Each row ends in CR LF. In a file of 500 bytes this reads bytes 498 and 499; anything
        // else there means a row was cut short, and appending would run a new row into it.
        if (readAt(path, file.handle.fd(), status.st_size - 2, 2) != "\r\n")
            throw Failure(QStringLiteral("記録ファイル %1 に追記できません: 最後の行が完結していま"
                                         "せん")
                              .arg(shown(path)),
                          FailureNumber::InvalidFileFormat);
        return file;
    case Form::Earlier:
        // The flag limits the detour to one step: log.csv leads to log-v2.csv, but if that too is
        // in the earlier form it is refused, not followed to a third name.
        if (!besideAnEarlierLog) {
            LogFile beside = open(besidePath(path), true);
            beside.notice =
                QStringLiteral("記録ファイル %1 は以前の形式の記録なので、そのまま残し、"
                               "新しい形式の記録を隣のファイル %2 に書きます")
                    .arg(shown(path), shown(beside.path));
            // The path returned is that of the neighbour, so later checks of the path follow that
            // file and not the earlier log.
            return beside;
        }
        break;
    case Form::Other:
        break;
    }
    throw Failure(QStringLiteral("記録ファイル %1 に追記できません: このパネルの記録ではありません"
                                 "（先頭の行が記録の見出しではありません）")
                      .arg(shown(path)),
                  FailureNumber::InvalidFileFormat);
}
} // namespace

LogFile openLogFile(const QString &path)
{
    return open(path, false);
}

// Parity is enough because a quote inside a quoted field is doubled and flips the state twice:
// "a""b" has four quotes and ends outside, while a row cut after "a has one and ends inside.
void checkQuotesBalanced(const LogFile &file, const std::function<void()> &busy)
{
    constexpr qint64 chunk = 1 << 20;
    bool inQuotes = false;
    // The state carries over from chunk to chunk. A short read ends the loop, so a file of exactly
    // 1 MiB takes a second, empty read.
    for (qint64 offset = 0;; offset += chunk) {
        busy();
        const QByteArray bytes = readAt(file.path, file.handle.fd(), offset, chunk);
        for (const char c : bytes)
            inQuotes ^= c == '"';
        if (bytes.size() < chunk)
            break;
    }
    if (inQuotes)
        throw Failure(QStringLiteral("記録ファイル %1 に追記できません: 最後の行が完結していません"
                                     "（引用符が閉じていません）")
                          .arg(shown(file.path)),
                      FailureNumber::InvalidFileFormat);
}

bool isStillAt(int fd, const QString &path)
{
    struct stat atPath = {};
    struct stat open = {};
    // Inode numbers are unique only within a device, so both are compared. If either call fails
    // the answer is false.
    return ::stat(QFile::encodeName(path).constData(), &atPath) == 0 && ::fstat(fd, &open) == 0 &&
           atPath.st_dev == open.st_dev && atPath.st_ino == open.st_ino;
}

QString besidePath(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // Only the last suffix is split off: a.b.csv gives a.b-v2.csv, and a name without a suffix,
    // such as log, gives log-v2.
    const QString name = suffix.isEmpty()
                             ? info.fileName() + QStringLiteral("-v2")
                             : info.completeBaseName() + QStringLiteral("-v2.") + suffix;
    return info.dir().filePath(name);
}

Failure writeFailure(const QString &path, int errnum)
{
    return Failure(QStringLiteral("記録ファイル %1 に書き込めません: %2")
                       .arg(shown(path), fileErrorText(errnum)),
                   failureNumber(errnum));
}
