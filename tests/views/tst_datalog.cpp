// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvrow.h"
#include "datalog.h"
#include "failure.h"
#include "failurenumbers.h"
#include "heldio.h"
#include "strictcsv.h"
#include "tst_views_logic.h"

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Channel i holds base + i - 12, so sample(1) starts at -11 and sample(2) at -10. Neighbouring
// channels differ, so values in the wrong column show, and small bases give negative values too.
ChannelSample sample(int base)
{
    ChannelSample s{QDateTime::currentDateTime(), {}};
    for (int i = 0; i < channelCount; ++i)
        s.values[i] = base + i - 12;
    return s;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check returns from this helper only; the calling test goes on, though it is already
// marked as failed.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The records of a log file, or none when it does not read as strict CSV.
QList<QStringList> records(const QString &path)
{
    return readStrictCsv(contents(path)).value_or(QList<QStringList>());
}

// The five names after the channels are spelled out here rather than taken from csvHeader(), so a
// change to the header makes the tests fail.
QStringList headerFields()
{
    QStringList fields{QStringLiteral("time")};
    for (const char *name : channelNames)
        fields.append(QLatin1String(name));
    fields << "event"
           << "kind"
           << "error_number"
           << "error_text"
           << "dropped";
    return fields;
}

// Where the fields after the channels stand in a record.
enum Column
{
    // Field 0 is the time and channel i is field 1 + i, so the event text comes right after the
    // last channel.
    Event = 1 + channelCount,
    Kind,
    ErrorNumber,
    ErrorText,
    Dropped,
    Columns
};

// The failure the call throws, if any.
template<typename Call> std::optional<Failure> failureOf(Call call)
{
    // Only a Failure is caught; any other exception goes on to the caller.
    try {
        call();
    } catch (const Failure &failure) {
        return failure;
    }
    return std::nullopt;
}

// A log on a temporary folder that keeps what it said.
struct Log
{
    // The order of the members matters: path is built from dir, and log, declared later, is
    // destroyed before dir removes the folder.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("log.csv"));
    DataLog log;
    std::optional<Failure> stopped;
    QStringList notices;

    // The log is also the context object of both connections, so the lambdas run in its thread,
    // which is the test's, even when a signal is emitted from another. They are delivered while
    // the test waits with the event loop running.
    explicit Log(const DataLog::Options &options = {})
    {
        log.setOptions(options);
        QObject::connect(&log, &DataLog::stopped, &log,
                         [this](const Failure &failure) { stopped = failure; });
        QObject::connect(&log, &DataLog::noticed, &log,
                         [this](const QString &text) { notices.append(text); });
    }

    void event(int i)
    {
        log.writeEvent(QDateTime::currentDateTime(), QStringLiteral("e%1").arg(i));
    }
    bool written(qint64 rows) const
    {
        // Counts the rows of calls since the last open. The header and the "dropped" rows are not
        // included: three rows give 3 although the file then holds four records, and one more row
        // after reopening gives 1.
        return QTest::qWaitFor([&] { return log.counts().written == rows; });
    }
};
} // namespace

// The other tests judge the log's files through this reader, so its own rules are checked here,
// with one broken rule to each unreadable text.
void TestDataLog::strictReaderRefusesBadText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("readable");
    QTest::newRow("plain") << QByteArray("a,b\r\n") << true;
    QTest::newRow("quoted") << QByteArray("\"x,\"\"y\"\"\r\n\",z\r\n") << true;
    QTest::newRow("LF alone") << QByteArray("a,b\n") << false;
    QTest::newRow("CR in a field") << QByteArray("a\rb,c\r\n") << false;
    QTest::newRow("quote in a bare field") << QByteArray("a\"b,c\r\n") << false;
    QTest::newRow("text after a quote") << QByteArray("\"a\"b,c\r\n") << false;
    QTest::newRow("unclosed quote") << QByteArray("\"a,b\r\n") << false;
    QTest::newRow("no final CRLF") << QByteArray("a,b") << false;
    QTest::newRow("ragged") << QByteArray("a,b\r\nc\r\n") << false;
    // The byte 0xFF occurs in no valid UTF-8 sequence.
    QTest::newRow("bad UTF-8") << QByteArray("a,\xff\r\n") << false;
}

void TestDataLog::strictReaderRefusesBadText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, readable);
    QCOMPARE(readStrictCsv(text).has_value(), readable);
    // The QByteArray makes this compare the tag's characters, not two pointers. The field holds a
    // comma, doubled quotes and a CRLF, and none of them may end it early.
    if (QTest::currentDataTag() == QByteArray("quoted"))
        QCOMPARE(readStrictCsv(text)->first(), QStringList({"x,\"y\"\r\n", "z"}));
}

// Texts that need quoting or could be altered on the way: separators, quotes, each kind of line
// break, wide characters, nothing at all, and blanks at both ends.
void TestDataLog::rowsParseBack_data()
{
    QTest::addColumn<QString>("datagram");
    QTest::newRow("plain") << QStringLiteral("DI1 ON");
    QTest::newRow("commas") << QStringLiteral("a,b,,c,");
    QTest::newRow("quotes") << QStringLiteral("say \"hi\", \"\"");
    QTest::newRow("line breaks") << QStringLiteral("line 1\r\nline 2\nline 3\r");
    QTest::newRow("Japanese") << QStringLiteral("接点入力１がＯＮになりました，「警報」");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks kept") << QStringLiteral("  padded  ");
}

// Every kind of row, read back: the fields a row does not use are empty.
void TestDataLog::rowsParseBack()
{
    QFETCH(QString, datagram);
    // The 12 cancels the one sample() subtracts, so channel 0 holds -2147483647, one above the
    // least 32-bit value, and the others count up from there.
    const ChannelSample refresh = sample(-2147483647 + 12);
    const QDateTime time = QDateTime::currentDateTime();
    // All the rows are parsed as one text, so a field with wrong quoting would also upset the
    // records after it. The header and four rows make the five records expected below.
    const QByteArray text = csvHeader() + csvSampleRow(refresh) + csvEventRow(time, datagram) +
                            csvGapRow(time, 10060, datagram) + csvDroppedRow(time, 12345);
    const auto parsed = readStrictCsv(text);
    QVERIFY(parsed);
    QCOMPARE(parsed->size(), 5);
    QCOMPARE(parsed->at(0), headerFields());

    const QStringList &row = parsed->at(1);
    QCOMPARE(row.first(), isoLocalTime(refresh.time));
    for (int i = 0; i < channelCount; ++i)
        QCOMPARE(row[1 + i].toInt(), refresh.values[i]);
    // Comparing the whole tail also proves that nothing follows the last column.
    QCOMPARE(row.mid(Event), QStringList({"", "refresh", "", "", ""}));

    // In the order the rows were joined above. The same text stands in the event column of an
    // event row but in the error text column of a gap row.
    const QStringList expected[] = {{datagram, "event", "", "", ""},
                                    {"", "gap", "10060", datagram, ""},
                                    {"", "dropped", "", "", "12345"}};
    // Records 0 and 1 are the header and the refresh, so expected[r] belongs to record 2 + r.
    for (int r = 0; r < 3; ++r) {
        const QStringList &other = parsed->at(2 + r);
        QCOMPARE(other.first(), isoLocalTime(time));
        for (int i = 0; i < channelCount; ++i)
            QVERIFY(other[1 + i].isEmpty());
        QCOMPARE(other.mid(Event), expected[r]);
    }
}

void TestDataLog::textsComeBackEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("command") << "=cmd|' /C calc'!A0"
                             << "'=cmd|' /C calc'!A0";
    QTest::newRow("hyperlink") << "=HYPERLINK(\"http://x\",\"y\")"
                               << "'=HYPERLINK(\"http://x\",\"y\")";
    QTest::newRow("plus") << "+1+1"
                          << "'+1+1";
    QTest::newRow("minus") << "-2+3"
                           << "'-2+3";
    QTest::newRow("at") << "@SUM(A1:A2)"
                        << "'@SUM(A1:A2)";
    QTest::newRow("leading tab") << "\t=1"
                                 << "'\t=1";
    QTest::newRow("leading CR") << "\r=1"
                                << "'\r=1";
    // Only the first character counts, so an equals sign further on adds no apostrophe.
    QTest::newRow("formula later on") << "DI1 = ON"
                                      << "DI1 = ON";
    // The length 3 is needed because the text holds a NUL, where fromUtf16 would otherwise stop
    // reading.
    QTest::newRow("NUL") << QString::fromUtf16(u"a\u0000b", 3) << "a\\u0000b";
    // Once escaped, the field starts with a backslash, so the equals sign after it needs no
    // apostrophe.
    QTest::newRow("NUL first") << QString::fromUtf16(u"\u0000=1", 3) << "\\u0000=1";
    QTest::newRow("escape, DEL, C1")
        << QString::fromUtf16(u"\u001b[2J\u007f\u0085") << "\\u001B[2J\\u007F\\u0085";
    QTest::newRow("tab and line breaks inside") << "a\tb\r\nc"
                                                << "a\tb\r\nc";
}

void TestDataLog::textsComeBackEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    const QDateTime time = QDateTime::currentDateTime();
    // One text goes through both columns that can carry it, and both must escape it alike.
    const auto parsed = readStrictCsv(csvEventRow(time, text) + csvGapRow(time, 5, text));
    QVERIFY(parsed);
    QCOMPARE(parsed->at(0).at(Event), field);
    QCOMPARE(parsed->at(1).at(ErrorText), field);
    QVERIFY(!csvEventRow(time, text).contains('\0'));
}

void TestDataLog::timeIsIsoLocalWithMillisecondsAndOffset()
{
    // The offset must be numeric, so a "Z" fails even on a machine whose local time is UTC.
    const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$)"));
    const QDateTime utc =
        QDateTime::fromString(QStringLiteral("2026-07-01T12:34:56.007Z"), Qt::ISODateWithMs);
    // Times half a year apart give both offsets in a zone with summer time. The third adds 993 ms
    // to 56.007 s and gets 57.000 s, whose zero milliseconds must still be written.
    for (const QDateTime &time : {utc, utc.addMonths(6), utc.toLocalTime().addMSecs(993)}) {
        const QString text = isoLocalTime(time);
        QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
        // QDateTime compares moments, so the parsed time may carry its offset in another form than
        // the original.
        QCOMPARE(QDateTime::fromString(text, Qt::ISODateWithMs), time);
        const int offset = time.toLocalTime().offsetFromUtc();
        // The sign is written apart from the digits, which come from the absolute value: -12600 s
        // gives "-", 12600 / 3600 = 03 and 1800 / 60 = 30, so "-03:30".
        QCOMPARE(text.right(6), QStringLiteral("%1%2:%3")
                                    .arg(QChar(offset < 0 ? u'-' : u'+'))
                                    .arg(std::abs(offset) / 3600, 2, 10, QChar(u'0'))
                                    .arg(std::abs(offset) % 3600 / 60, 2, 10, QChar(u'0')));
    }
}

void TestDataLog::appendKeepsTheFileAndWritesTheHeaderOnce()
{
    Log l;
    l.log.open(l.path);
    QCOMPARE(l.log.path(), l.path);
    l.log.writeSample(sample(1));
    l.log.writeEvent(QDateTime::currentDateTime(), QStringLiteral("EVENT, \"1\""));
    l.log.writeGap(QDateTime::currentDateTime(), 10060, QStringLiteral("応答がありません"));
    // Each row is in the file once written, before the log closes.
    QVERIFY(l.written(3));
    // Kept byte for byte, to show after the second run that appending changed nothing before the
    // new row.
    const QByteArray first = contents(l.path);
    QCOMPARE(readStrictCsv(first)->size(), 4);
    l.log.close();

    l.log.open(l.path);
    l.log.writeSample(sample(2));
    QVERIFY(l.written(1));
    const QByteArray second = contents(l.path);
    QVERIFY(second.startsWith(first));
    const auto parsed = readStrictCsv(second);
    QVERIFY(parsed);
    // One header, three rows of the first run and one of the second; a header written again would
    // make six.
    QCOMPARE(parsed->size(), 5);
    QCOMPARE(parsed->at(0), headerFields());
    QCOMPARE(parsed->at(4)[1].toInt(), sample(2).values[0]);
    QVERIFY(l.notices.isEmpty());
    QVERIFY(!l.stopped);
}

// Each existing content fails at a different point: the first line, the end of the last row, or a
// quote that only a reading from the start finds open.
void TestDataLog::filesThatAreNotLogsAreRefused_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QString>("reason");
    const QByteArray log = csvHeader() + csvSampleRow(sample(1));
    QTest::newRow("some text") << QByteArray("hello\r\n") << "先頭の行が記録の見出しではありません";
    QTest::newRow("another program's CSV")
        << QByteArray("time,value\r\n1,2\r\n") << "先頭の行が記録の見出しではありません";
    // Every byte present is right, so comparing only as far as the file reaches would accept it.
    QTest::newRow("the header cut short")
        << csvHeader().left(20) << "先頭の行が記録の見出しではありません";
    QTest::newRow("last row cut") << log + csvSampleRow(sample(2)).left(30)
                                  << "最後の行が完結していません";
    // Cut right after a line break inside a quoted text: the file ends with CRLF.
    const QByteArray quoted = csvEventRow(QDateTime::currentDateTime(), "a\r\nb");
    QTest::newRow("quote left open after a line break")
        << log + quoted.left(quoted.indexOf("a\r\n") + 3) << "引用符が閉じていません";
}

// Such a file is never appended to: refused at once, or (a quote left open, which only
// reading the whole file shows) by the writer before it writes anything.
void TestDataLog::filesThatAreNotLogsAreRefused()
{
    QFETCH(QByteArray, existing);
    QFETCH(QString, reason);
    Log l;
    putFile(l.path, existing);
    // The failure comes in one of two ways, thrown by open() or later through the stopped signal.
    // Both end up in this variable, so the checks below serve either case.
    std::optional<Failure> failure = failureOf([&] { l.log.open(l.path); });
    if (!failure) {
        l.log.writeSample(sample(3));
        QTRY_VERIFY(l.stopped);
        failure = l.stopped;
        QVERIFY(!l.log.isOpen());
    }
    QCOMPARE(failure->number(), FailureNumber::InvalidFileFormat);
    QVERIFY2(failure->description().contains(reason), qPrintable(failure->description()));
    QVERIFY(failure->description().contains(QDir::toNativeSeparators(l.path)));
    // The writer must have finished before the file is compared, or a late write could slip past
    // the check.
    QTRY_VERIFY(l.log.writerFinished());
    QCOMPARE(contents(l.path), existing);
}

// A log in the first form is left as it is; the log goes to the file beside it, which later
// starts append to.
void TestDataLog::earlierFormStartsANewFileBeside()
{
    Log l;
    // The earlier form's time has neither milliseconds nor an offset. The channelCount commas
    // leave the channels empty, and one more comma comes before the event text.
    const QByteArray earlier = csvEarlierHeader() +
                               QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() +
                               QByteArray(channelCount, ',') + ",DI1 ON\r\n";
    putFile(l.path, earlier);
    const QString beside = l.dir.filePath(QStringLiteral("log-v2.csv"));
    // The first run creates the file beside and the second appends to it: two records, then three,
    // under a single header. The notice comes at each open, not just when the file is created.
    for (int run = 1; run <= 2; ++run) {
        l.log.open(l.path);
        QCOMPARE(l.log.path(), beside);
        QCOMPARE(l.notices.size(), run);
        QVERIFY2(l.notices.last().contains(QDir::toNativeSeparators(beside)),
                 qPrintable(l.notices.last()));
        l.log.writeSample(sample(run));
        QVERIFY(l.written(1));
        l.log.close();
        QCOMPARE(records(beside).size(), 1 + run);
        QCOMPARE(records(beside).first(), headerFields());
    }
    QCOMPARE(contents(l.path), earlier);
    // The suffix goes before the last dot of the file name. A dot in a folder's name does not
    // count, so "/a/b.c/log" gets it at the end.
    QCOMPARE(besidePath(QStringLiteral("/a/b.c/log")), QStringLiteral("/a/b.c/log-v2"));
    QCOMPARE(besidePath(QStringLiteral("/a/x.y.csv")), QStringLiteral("/a/x.y-v2.csv"));
}

void TestDataLog::onlyRegularFilesAreLogged_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe nobody reads")
        << "fifo" << FailureNumber::AccessError << "名前付きパイプです";
    QTest::newRow("named pipe with a reader")
        << "fifo read" << FailureNumber::AccessError << "名前付きパイプです";
    QTest::newRow("folder") << "folder" << FailureNumber::AccessError << "フォルダーです";
    QTest::newRow("device /dev/full")
        << "/dev/full" << FailureNumber::AccessError << "デバイスです";
    // This case and the next share a number but not a reason: here a folder does not exist, there
    // a regular file stands in its place.
    QTest::newRow("missing folder")
        << "missing" << FailureNumber::PathNotFound << "ファイルまたはフォルダーがありません";
    QTest::newRow("a file where a folder should be")
        << "file/log.csv" << FailureNumber::PathNotFound
        << "パスの途中にフォルダーでないものがあります";
}

// Refused at once: opening a pipe nobody reads would otherwise hold the caller for good.
void TestDataLog::onlyRegularFilesAreLogged()
{
    QFETCH(QString, what);
    QFETCH(int, number);
    QFETCH(QString, reason);
    Log l;
    // The device case uses its name as the path unchanged; the other cases replace it with a path
    // in the temporary folder.
    QString path = what;
    FileHandle reader;
    if (what.startsWith(QStringLiteral("fifo"))) {
        path = l.dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // O_NONBLOCK lets this open return at once without a writer. With a reader present,
        // opening the pipe for writing would succeed, so the log has to refuse it for what it is.
        // The handle stays open until the test ends.
        if (what == QStringLiteral("fifo read"))
            reader = FileHandle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK));
    } else if (what == QStringLiteral("folder")) {
        path = l.dir.path();
    } else if (what == QStringLiteral("missing")) {
        path = l.dir.filePath(QStringLiteral("no such folder/log.csv"));
    } else if (what == QStringLiteral("file/log.csv")) {
        putFile(l.dir.filePath(QStringLiteral("file")), "x");
        path = l.dir.filePath(what);
    }
    const std::optional<Failure> failure = failureOf([&] { l.log.open(path); });
    QVERIFY(failure);
    QCOMPARE(failure->number(), number);
    QVERIFY2(failure->description().contains(reason), qPrintable(failure->description()));
    QVERIFY(failure->description().contains(QDir::toNativeSeparators(path)));
    QVERIFY(!l.log.isOpen());
    QVERIFY(l.log.path().isEmpty());
    l.log.writeSample(sample(3)); // nothing is written, and nothing fails
    if (reader.fd() >= 0) {
        char byte = 0;
        // With nothing to read, a nonblocking read gives 0 if no writer has the pipe open and -1
        // if one does. A byte left behind would give 1.
        QCOMPARE(::read(reader.fd(), &byte, 1), ssize_t(0)); // no writer ever came
    }
}

// A burst beyond the queue: the rows kept are written in order, and where the others were
// lost a row says how many: a text too large for the queue's room where it came, the rows
// beyond a full queue after the rows it held.
void TestDataLog::aFloodIsCountedWhereItWasDropped()
{
    HeldIo held;
    DataLog::Options options;
    // Small limits make the sums exact: eight rows, or 1000 characters of text.
    options.limits.rows = 8;
    options.limits.chars = 1000;
    options.io = held.io();
    Log l(options);
    l.log.open(l.path);
    // Until the writer is stuck in this write it could still take rows from the queue, and the
    // number dropped would depend on timing.
    QTRY_COMPARE(held.arrived(), 1); // the header's write is held
    l.event(1);
    // 1500 characters exceed the limit of 1000 on their own, so this row is lost although the
    // queue has room for more rows.
    l.log.writeEvent(QDateTime::currentDateTime(), QString(1500, u'x'));
    // e1 is already queued, so e2 to e8 fill the eight places and e9 to e20, twelve rows, are
    // lost.
    for (int i = 2; i <= 20; ++i)
        l.event(i);
    // The long text and the twelve rows beyond the full queue. The count is right as soon as the
    // calls return, so no wait is needed.
    QCOMPARE(l.log.counts().dropped, 13);
    held.release();
    QVERIFY(l.written(8));
    // Sent only after the queue has emptied, so these five fit, and the row telling of the twelve
    // lost must come before them.
    for (int i = 21; i <= 25; ++i)
        l.event(i);
    QVERIFY(l.written(13));

    // Reduces each record after the header to its event text or to "dropped" with its number, so
    // one comparison checks order, place and counts.
    QStringList rows;
    for (const QStringList &row : records(l.path).mid(1))
        rows << (row[Kind] == QStringLiteral("dropped") ? QStringLiteral("dropped ") + row[Dropped]
                                                        : row[Event]);
    QCOMPARE(rows, QStringList({"e1", "dropped 1", "e2", "e3", "e4", "e5", "e6", "e7", "e8",
                                "dropped 12", "e21", "e22", "e23", "e24", "e25"}));
}

void TestDataLog::aMovedFileIsFollowed_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("renamed") << "renamed";
    QTest::newRow("removed") << "removed";
    QTest::newRow("replaced by an empty file") << "replaced";
    QTest::newRow("emptied in place") << "emptied";
}

// As log rotation leaves it: the log goes on at the path, in a file that starts with the
// header, and says so.
void TestDataLog::aMovedFileIsFollowed()
{
    QFETCH(QString, how);
    Log l;
    l.log.open(l.path);
    l.log.writeSample(sample(1));
    QVERIFY(l.written(1));
    const QString rotated = l.path + QStringLiteral(".1");
    // Renaming leaves the old file alive under another name, and removing leaves nothing at the
    // path. For "replaced", the temporary QFile creates the empty file and closes it at the end of
    // the statement. Emptying keeps the same file at the path, so only its length tells.
    if (how == QStringLiteral("renamed"))
        QVERIFY(QFile::rename(l.path, rotated));
    else if (how == QStringLiteral("removed"))
        QVERIFY(QFile::remove(l.path));
    else if (how == QStringLiteral("replaced"))
        QVERIFY(QFile::rename(l.path, rotated) && QFile(l.path).open(QIODevice::WriteOnly));
    else
        QVERIFY(QFile(l.path).resize(0));
    l.log.writeSample(sample(2));
    // The count runs on over the change of file, as the log was not opened again.
    QVERIFY(l.written(2));

    // Only the header and the second sample are here: the first sample went with the old contents
    // and is not written again.
    const QList<QStringList> rows = records(l.path);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0], headerFields());
    QCOMPARE(rows[1][1].toInt(), sample(2).values[0]);
    // In these two cases the old file still exists and must keep its header and first sample, with
    // nothing added after the move.
    if (how == QStringLiteral("renamed") || how == QStringLiteral("replaced"))
        QCOMPARE(records(rotated).size(), 2);
    QCOMPARE(l.notices.size(), 1);
    QVERIFY2(l.notices.first().contains(QDir::toNativeSeparators(l.path)),
             qPrintable(l.notices.first()));
    QCOMPARE(l.log.path(), l.path);
    QVERIFY(l.log.isOpen());
    QVERIFY(!l.stopped);
}

void TestDataLog::aRemovedFolderStopsTheLog()
{
    Log l;
    l.log.open(l.path);
    l.log.writeSample(sample(1));
    QVERIFY(l.written(1));
    // The file goes with its folder, so unlike a file that was merely removed, it cannot be
    // created again at the path.
    QVERIFY(l.dir.remove());
    l.log.writeSample(sample(2));
    // writeSample() itself reports nothing; the failure arrives later through the signal, so the
    // test has to wait for it.
    QTRY_VERIFY(l.stopped);
    QCOMPARE(l.stopped->number(), FailureNumber::PathNotFound);
    QVERIFY2(
        l.stopped->description().contains(QStringLiteral("ファイルまたはフォルダーがありません")),
        qPrintable(l.stopped->description()));
    QVERIFY(!l.log.isOpen());
    QVERIFY(l.log.path().isEmpty());
    l.log.writeSample(sample(3)); // nothing more is written, and nothing fails
}

void TestDataLog::diskFullMidRowKeepsEarlierRows()
{
    Log l;
    l.log.open(l.path);
    for (int i = 0; i < 3; ++i)
        l.log.writeSample(sample(i));
    QVERIFY(l.written(3));
    const QByteArray before = contents(l.path);

    // The file may grow by only part of the next row: the write stops short (EFBIG), as on a
    // disk that fills up in the middle of a row.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // By default SIGXFSZ ends the process when a write passes the limit. With it ignored, the
    // write fails with an error the log can report.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limit = old;
    // Only the soft limit is lowered; with the hard one left alone, the process may raise it
    // again. Forty bytes reach past the 29 characters of the time, so the row breaks off among the
    // channels.
    limit.rlim_cur = rlim_t(before.size() + 40);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    l.log.writeSample(sample(9));
    // The result is kept and checked later, because a failing check would return with the limit
    // still in force, and it holds for the whole process.
    const bool stopped = QTest::qWaitFor([&] { return l.stopped.has_value(); });
    // The limit is lifted before the signal's handler is put back, so no write in between can end
    // the process.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(stopped);
    QCOMPARE(l.stopped->number(), FailureNumber::DiskFull);
    QVERIFY2(
        l.stopped->description().contains(QStringLiteral("ファイルがこれ以上大きくなれません")),
        qPrintable(l.stopped->description()));
    QVERIFY(!l.log.isOpen());
    // The part of the row that did fit must be gone again, which leaves a file that still ends
    // with a whole row.
    QCOMPARE(contents(l.path), before);
    // The header and the three samples written before the limit.
    QCOMPARE(records(l.path).size(), 4);
}
