// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvreader.h"
#include "csvrow.h"
#include "logtrend.h"
#include "tst_views_logic.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QDateTime start =
    QDateTime::fromString(QStringLiteral("2026-12-31T09:00:00.000+09:00"), Qt::ISODateWithMs);

// A sample with value in the first PWM output and, negated, in the first analog input.
ChannelSample sampleAt(double seconds, qint32 value)
{
    ChannelSample sample{start.addMSecs(qint64(seconds * 1000)), {}};
    sample.values[Channels::ain.first] = -value;
    sample.values[Channels::pwm.first] = value;
    return sample;
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    QFile file(dir.filePath(QStringLiteral("log.csv")));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

// The rows of spec, each "<seconds>" (a refresh), "g<seconds>" (a gap), "d<seconds>" (a dropped
// row) or "e<seconds>" (an event), after the header.
QByteArray logOf(const QString &spec)
{
    QByteArray log = csvHeader();
    for (const QString &row : spec.split(u' ', Qt::SkipEmptyParts)) {
        const QChar kind = row.front();
        const double seconds = (kind.isDigit() ? row : row.mid(1)).toDouble();
        const QDateTime time = start.addMSecs(qint64(seconds * 1000));
        if (kind == u'g')
            log += csvGapRow(time, 10060, QStringLiteral("応答がありません"));
        else if (kind == u'd')
            log += csvDroppedRow(time, 12);
        else if (kind == u'e')
            log += csvEventRow(time, QStringLiteral("DI1 ON"));
        else
            log += csvSampleRow(sampleAt(seconds, int(seconds)));
    }
    return log;
}

TrendLog read(const QString &path, qsizetype capacity = TrendBuffer::defaultCapacity,
              qsizetype eventCapacity = TrendBuffer::defaultEventCapacity)
{
    std::atomic<qint64> bytes{0};
    std::optional<TrendLog> log =
        readTrendLog(QFile::encodeName(path).toStdString(), {}, bytes, capacity, eventCapacity);
    if (!log)
        qFatal("the reading stopped");
    if (bytes != QFileInfo(path).size())
        qFatal("read %lld of %lld bytes", qint64(bytes), QFileInfo(path).size());
    return std::move(*log);
}
} // namespace

// A sample joins the one before it where the log shows no sample can be missing: the rows of
// the file give entries of the history, s a lone sample, j one joined to the one before, g a
// break.
void TestLogTrend::samplesJoinAsTheLogShows_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("entries");
    QTest::newRow("polled every second") << "0 1 2 3"
                                         << "sjjj";
    QTest::newRow("a gap row") << "0 1 g2 g3 4 5"
                               << "sjgsj";
    QTest::newRow("a dropped row") << "0 1 d1.5 2 3"
                                   << "sjgsj";
    QTest::newRow("a missed tick") << "0 1 2 4 5"
                                   << "sjjsj";
    QTest::newRow("a restart after 30 s") << "0 1 2 32 33"
                                          << "sjjsj";
    QTest::newRow("polled every 20 s") << "0 20 40 60"
                                       << "sjjj";
    QTest::newRow("manual refreshes a minute apart") << "0 60 120"
                                                     << "sss";
    QTest::newRow("events between refreshes") << "e0 0 e0.5 1 e1.5 2"
                                              << "sjj";
}

void TestLogTrend::samplesJoinAsTheLogShows()
{
    QFETCH(QString, rows);
    QFETCH(QString, entries);
    QTemporaryDir dir;
    const TrendLog log = read(writeFile(dir, logOf(rows)));
    QCOMPARE(log.rows, rows.count(u' ') + 1);
    QString kinds;
    const TrendBuffer &history = *log.history;
    for (qsizetype i = 0; i < history.size(); ++i)
        kinds += history.at(i).gap ? u'g' : history.at(i).joined ? u'j' : u's';
    QCOMPARE(kinds, entries);
    for (qsizetype i = 0; i < history.size(); ++i) {
        const TrendEntry &entry = history.at(i);
        if (entry.gap)
            continue;
        const qint64 seconds = (entry.msecs - start.toMSecsSinceEpoch()) / 1000;
        QCOMPARE(entry.values[Channels::ain.first], -seconds);
        QCOMPARE(entry.values[Channels::pwm.first], seconds);
    }
}

// The events come back as they came, the text the log escaped unescaped, in both forms of the
// log; a very long text is kept shortened.
void TestLogTrend::eventsKeepTheirTimeAndText()
{
    const QString bell = QStringLiteral("=1+1 \u0007");
    const QString longText(300, u'あ');
    QByteArray current = csvHeader() + csvEventRow(start, bell) + csvSampleRow(sampleAt(1, 1)) +
                         csvEventRow(start.addSecs(2), longText);
    QByteArray earlier =
        csvEarlierHeader() + isoLocalTime(start).toUtf8() + QByteArray(25, ',') + ",DI2 OFF\r\n";
    QTemporaryDir dir;
    const TrendLog log = read(writeFile(dir, current));
    const TrendRing<TrendEvent> &events = log.history->events();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).msecs, start.toMSecsSinceEpoch());
    QCOMPARE(events.at(0).text, bell);
    QCOMPARE(events.at(1).text, longText.left(TrendBuffer::eventTextLimit) + u'…');
    QCOMPARE(log.history->size(), 1);

    const TrendLog first = read(writeFile(dir, earlier));
    QCOMPARE(first.history->events().size(), 1);
    QCOMPARE(first.history->events().at(0).text, QStringLiteral("DI2 OFF"));
}

// A log larger than the history keeps its newest rows, and the history tells how many went.
void TestLogTrend::aLargeLogKeepsItsNewestRows()
{
    QString rows;
    for (int i = 0; i < 25; ++i)
        rows += QStringLiteral("%1 e%1.5 ").arg(i);
    QTemporaryDir dir;
    const TrendLog log = read(writeFile(dir, logOf(rows)), 10, 3);
    const TrendBuffer &history = *log.history;
    QCOMPARE(log.rows, 50);
    QCOMPARE(history.size(), 10);
    QCOMPARE(history.firstNumber(), 15);
    QCOMPARE(history.at(0).values[Channels::pwm.first], 15);
    QCOMPARE(history.newest().values[Channels::pwm.first], 24);
    QCOMPARE(history.events().size(), 3);
    QCOMPARE(history.events().firstNumber(), 22);
    QCOMPARE(history.events().newest().msecs, start.addMSecs(24'500).toMSecsSinceEpoch());
}

// A file the reader refuses throws with where and what, as the simulator says it.
void TestLogTrend::badLogsSayWhere_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("line");
    QTest::addColumn<qint64>("column");
    QTest::addColumn<QString>("what");
    ChannelSample outOfRange = sampleAt(1, 1);
    outOfRange.values[Channels::ain.first + 1] = 32768;
    QTest::newRow("a value outside its range")
        << csvHeader() + csvSampleRow(sampleAt(0, 0)) + csvSampleRow(outOfRange) << 3LL << 34LL
        << "ain2: 32768 is outside its range, -32768 to 32767";
    QTest::newRow("not a log") << QByteArray("name,value\r\n") << 1LL << 1LL
                               << "not a panel log: the header's column 1 is \"name\" where a "
                                  "panel log has \"time\"";
    QTest::newRow("only the header")
        << csvHeader() << 0LL << 0LL << "the log holds no rows after its header";
    // Cut before its CR LF: the fault is just after its last character.
    const QByteArray cut = csvSampleRow(sampleAt(0, 0)).chopped(2);
    QTest::newRow("a row cut off") << csvHeader() + cut << 2LL << qint64(cut.size() + 1)
                                   << "the file ends inside a row: its line end is missing";
}

void TestLogTrend::badLogsSayWhere()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, line);
    QFETCH(qint64, column);
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString path = writeFile(dir, content);
    std::atomic<qint64> bytes{0};
    try {
        readTrendLog(QFile::encodeName(path).toStdString(), {}, bytes);
        QFAIL("the log was read");
    } catch (const LogError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), what);
        QCOMPARE(error.position().line, line);
        QCOMPARE(error.position().column, column);
    }
}

// Once stop is asked for, the reading ends with nothing.
void TestLogTrend::stopEndsTheReading()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, logOf(QStringLiteral("0 1 2")));
    std::stop_source stop;
    stop.request_stop();
    std::atomic<qint64> bytes{0};
    QVERIFY(!readTrendLog(QFile::encodeName(path).toStdString(), stop.get_token(), bytes));
}
