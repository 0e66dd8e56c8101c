// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvrow.h"
#include "datalog.h"
#include "failure.h"
#include "strictcsv.h"
#include "tst_views_logic.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

namespace {
ChannelSample sample(int base)
{
    ChannelSample s{QDateTime::currentDateTime(), {}};
    for (int i = 0; i < channelCount; ++i)
        s.values[i] = base + i - 12;
    return s;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList headerFields()
{
    QStringList fields{QStringLiteral("time")};
    for (const char *name : channelNames)
        fields.append(QLatin1String(name));
    fields.append(QStringLiteral("event"));
    return fields;
}

// The failure the call throws; fails the test when it throws none.
template<typename Call> std::optional<Failure> failureOf(Call call)
{
    try {
        call();
    } catch (const Failure &failure) {
        return failure;
    }
    return std::nullopt;
}
} // namespace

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
    QTest::newRow("bad UTF-8") << QByteArray("a,\xff\r\n") << false;
}

void TestDataLog::strictReaderRefusesBadText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, readable);
    QCOMPARE(readStrictCsv(text).has_value(), readable);
    if (QTest::currentDataTag() == QByteArray("quoted"))
        QCOMPARE(readStrictCsv(text)->first(), QStringList({"x,\"y\"\r\n", "z"}));
}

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

void TestDataLog::rowsParseBack()
{
    QFETCH(QString, datagram);
    const ChannelSample refresh = sample(-2147483647 + 12);
    const QDateTime eventTime = QDateTime::currentDateTime();
    const QByteArray text = csvHeader() + csvSampleRow(refresh) + csvEventRow(eventTime, datagram);
    const auto records = readStrictCsv(text);
    QVERIFY(records);
    QCOMPARE(records->size(), 3);
    QCOMPARE(records->at(0), headerFields());

    const QStringList &row = records->at(1);
    QCOMPARE(row.first(), isoLocalTime(refresh.time));
    for (int i = 0; i < channelCount; ++i)
        QCOMPARE(row[1 + i].toInt(), refresh.values[i]);
    QVERIFY(row.last().isEmpty());

    const QStringList &event = records->at(2);
    QCOMPARE(event.first(), isoLocalTime(eventTime));
    for (int i = 0; i < channelCount; ++i)
        QVERIFY(event[1 + i].isEmpty());
    QCOMPARE(event.last(), datagram);
}

void TestDataLog::timeIsIsoLocalWithMillisecondsAndOffset()
{
    const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$)"));
    const QDateTime utc =
        QDateTime::fromString(QStringLiteral("2026-07-01T12:34:56.007Z"), Qt::ISODateWithMs);
    for (const QDateTime &time : {utc, utc.addMonths(6), utc.toLocalTime().addMSecs(993)}) {
        const QString text = isoLocalTime(time);
        QVERIFY2(form.match(text).hasMatch(), qPrintable(text));
        QCOMPARE(QDateTime::fromString(text, Qt::ISODateWithMs), time);
        const int offset = time.toLocalTime().offsetFromUtc();
        QCOMPARE(text.right(6), QStringLiteral("%1%2:%3")
                                    .arg(QChar(offset < 0 ? u'-' : u'+'))
                                    .arg(std::abs(offset) / 3600, 2, 10, QChar(u'0'))
                                    .arg(std::abs(offset) % 3600 / 60, 2, 10, QChar(u'0')));
    }
}

void TestDataLog::appendKeepsTheFileAndWritesTheHeaderOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    DataLog log;
    log.open(path);
    QCOMPARE(log.path(), path);
    log.writeSample(sample(1));
    log.writeEvent(QDateTime::currentDateTime(), QStringLiteral("EVENT, \"1\""));
    // Each row is in the file as soon as it was written, before the log closes.
    const QByteArray first = contents(path);
    QCOMPARE(readStrictCsv(first)->size(), 3);
    log.close();

    log.open(path);
    log.writeSample(sample(2));
    log.close();
    const QByteArray second = contents(path);
    QVERIFY(second.startsWith(first));
    const auto records = readStrictCsv(second);
    QVERIFY(records);
    QCOMPARE(records->size(), 4);
    QCOMPARE(records->at(0), headerFields());
    QCOMPARE(records->at(3)[1].toInt(), sample(2).values[0]);
}

void TestDataLog::aRowCutShortStaysTheOnlySpoiltOne()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    const QByteArray cut = csvHeader() + csvSampleRow(sample(1)).left(30);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cut);
    }
    DataLog log;
    log.open(path);
    const ChannelSample next = sample(2);
    log.writeSample(next);
    QCOMPARE(contents(path), cut + "\r\n" + csvSampleRow(next));
}

void TestDataLog::failuresStopTheLog_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("number");
    QTest::newRow("full device") << QStringLiteral("/dev/full") << LogFailure::DiskFull;
    QTest::newRow("missing folder") << QStringLiteral("missing") << LogFailure::PathNotFound;
    QTest::newRow("folder removed while logging")
        << QStringLiteral("removed") << LogFailure::PathNotFound;
    QTest::newRow("a folder, not a file") << QStringLiteral("folder") << LogFailure::AccessError;
}

void TestDataLog::failuresStopTheLog()
{
    QFETCH(QString, where);
    QFETCH(int, number);
    QTemporaryDir dir;
    QString path = where;
    if (where == QStringLiteral("missing"))
        path = dir.filePath(QStringLiteral("no such folder/log.csv"));
    else if (where == QStringLiteral("folder"))
        path = dir.path();
    else if (where == QStringLiteral("removed"))
        path = dir.filePath(QStringLiteral("log.csv"));

    DataLog log;
    std::optional<Failure> failure;
    if (where == QStringLiteral("removed")) {
        log.open(path);
        log.writeSample(sample(1));
        QVERIFY(dir.remove());
        failure = failureOf([&] { log.writeSample(sample(2)); });
    } else {
        failure = failureOf([&] { log.open(path); });
    }
    QVERIFY(failure);
    QCOMPARE(failure->number(), number);
    QVERIFY2(failure->description().contains(QDir::toNativeSeparators(path)),
             qPrintable(failure->description()));
    QVERIFY(errorLine(*failure).endsWith(QStringLiteral("(%1)").arg(number)));
    QVERIFY(!log.isOpen());
    QVERIFY(log.path().isEmpty());
    // Nothing more is written, and nothing fails, once the log has stopped.
    log.writeSample(sample(3));
}

void TestDataLog::diskFullMidFileKeepsEarlierRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    DataLog log;
    log.open(path);
    for (int i = 0; i < 3; ++i)
        log.writeSample(sample(i));
    const QByteArray before = contents(path);

    // The file may grow by only part of the next row: the write stops short (EFBIG), as on a
    // disk that fills up in the middle of a row.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limit = old;
    limit.rlim_cur = rlim_t(before.size() + 40);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::optional<Failure> failure = failureOf([&] { log.writeSample(sample(9)); });
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(failure);
    QCOMPARE(failure->number(), LogFailure::DiskFull);
    QVERIFY(!log.isOpen());
    QCOMPARE(contents(path), before);
    QCOMPARE(readStrictCsv(contents(path))->size(), 4);
}
