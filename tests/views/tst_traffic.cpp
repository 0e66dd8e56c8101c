// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvrow.h"
#include "trafficcounts.h"
#include "traffichistory.h"
#include "trafficline.h"
#include "tst_views_logic.h"

#include <algorithm>
#include <QRegularExpression>
#include <QTest>
#include <random>

namespace {
// Each exchange built here starts at this one moment, so lines() can work out the expected time
// field once for all its rows.
const QDateTime started =
    QDateTime::fromString(QStringLiteral("2026-12-31T09:30:00.125+09:00"), Qt::ISODateWithMs);

// Takes the request and reply as hex text, where an empty string gives no bytes. exceptionCode
// comes last here so that most callers can leave it out, but the braces fill Exchange by position
// and need it before durationUs.
Exchange exchange(quint8 function, quint16 address, quint16 count, Exchange::Outcome outcome,
                  const char *request, const char *reply, qint64 durationUs = 412,
                  quint8 exceptionCode = 0)
{
    return {started,
            function,
            address,
            count,
            outcome,
            exceptionCode,
            durationUs,
            QByteArray::fromHex(request),
            QByteArray::fromHex(reply)};
}
} // namespace

void TestTraffic::lines_data()
{
    using Outcome = Exchange::Outcome;
    QTest::addColumn<Exchange>("exchange");
    QTest::addColumn<QStringList>("fields"); // after the time
    QTest::newRow("refresh") << exchange(0x04, 0, 31, Outcome::Reply, "040000001f", "043e00010002")
                             << QStringList{"0x04 read input registers address 0 count 31", "reply",
                                            "0.412 ms", "> 04 00 00 00 1f", "< 04 3e 00 01 00 02"};
    // The reply 86 03 is the function code 0x06 with its high bit set, then the exception code.
    // 1500 µs prints as 1.500 ms.
    QTest::newRow("exception") << exchange(0x06, 2, 1, Outcome::Exception, "0600022711", "8603",
                                           1500, 0x03)
                               << QStringList{"0x06 write single register address 2 count 1",
                                              "exception 0x03", "1.500 ms", "> 06 00 02 27 11",
                                              "< 86 03"};
    // With no reply bytes the last field is a dash, so the line still splits into the same number
    // of fields. Five seconds stay in milliseconds, as 5000.000 ms.
    QTest::newRow("time-out") << exchange(0x01, 0, 4, Outcome::TimedOut, "0100000004", "",
                                          5'000'000)
                              << QStringList{"0x01 read coils address 0 count 4", "time-out",
                                             "5000.000 ms", "> 01 00 00 00 04", "< -"};
    QTest::newRow("link failure") << exchange(0x05, 3, 1, Outcome::LinkFailed, "050003ff00", "", 12)
                                  << QStringList{"0x05 write single coil address 3 count 1",
                                                 "link failure", "0.012 ms", "> 05 00 03 ff 00",
                                                 "< -"};
    // For function 0x2B the address prints as a hex object number and the count is left out. The
    // 0x02 comes from the address field, as the request bytes end in 00.
    QTest::newRow("identification")
        << exchange(0x2B, 0x02, 0, Outcome::Reply, "2b0e0100", "2b0e01")
        << QStringList{"0x2b read device identification object 0x02", "reply", "0.412 ms",
                       "> 2b 0e 01 00", "< 2b 0e 01"};
}

void TestTraffic::lines()
{
    QFETCH(Exchange, exchange);
    QFETCH(QStringList, fields);
    fields.prepend(isoLocalTime(started));
    const QString line = trafficLine(exchange);
    // Two or more spaces separate fields, and single spaces belong to a field, as in "> 04 00 00
    // 00 1f". Column widths can therefore change without breaking this comparison, but no field
    // may hold a double space.
    QCOMPARE(line.split(QRegularExpression(QStringLiteral(" {2,}"))), fields);
    QVERIFY(!line.contains(u'\n'));
}

void TestTraffic::keepsTheLastExchanges()
{
    TrafficHistory history;
    const int total = int(TrafficHistory::defaultCapacity) + 50;
    // The address doubles as a serial number. Of 10050 exchanges, 0 to 49 are dropped, which
    // leaves 50 at the front and 10049 at the back.
    for (int i = 0; i < total; ++i)
        history.add(exchange(0x04, quint16(i), 31, Exchange::Outcome::Reply, "04", "04"));
    QCOMPARE(history.size(), 10000u);
    QCOMPARE(history.at(0).address, 50);
    QCOMPARE(history.at(9999).address, total - 1);
}

void TestTraffic::headerNamesTheColumns()
{
    const QStringList names = trafficHeader().split(QRegularExpression(QStringLiteral(" {2,}")));
    QCOMPARE(names, (QStringList{"time", "request", "outcome", "duration", "> request bytes",
                                 "< reply bytes (hex)"}));
    // The names stand where the fields of a line start.
    const QString line =
        trafficLine(exchange(0x04, 0, 31, Exchange::Outcome::Reply, "040000001f", "04"));
    // Searching with the two separating spaces finds the start of a field, and adding 2 steps over
    // them to its first character.
    for (const QString &field : {QStringLiteral("reply"), QStringLiteral("> 04")})
        QCOMPARE(line.indexOf(QStringLiteral("  ") + field) + 2,
                 trafficHeader().indexOf(field == QStringLiteral("reply")
                                             ? QStringLiteral("outcome")
                                             : QStringLiteral("> request")));
}

// What was fed is what is counted, in whatever order it comes; the reply times of normal and
// exception replies give the minimum, median, 99th percentile and maximum.
void TestTraffic::countsEqualWhatWasFed()
{
    using Outcome = Exchange::Outcome;
    std::vector<Exchange> fed;
    // The exact reply times, kept beside the exchanges as the reference for minimum, maximum and
    // percentiles.
    std::vector<qint64> answeredUs;
    for (int i = 0; i < 1000; ++i) {
        const qint64 us = 200 + 7 * i; // 0.2 ms to 7.2 ms
        fed.push_back(exchange(0x04, 0, 31, Outcome::Reply, "04", "04", us));
        answeredUs.push_back(us);
    }
    for (int i = 0; i < 3; ++i) {
        fed.push_back(exchange(0x06, 2, 1, Outcome::Exception, "06", "8603", 50'000, 0x03));
        answeredUs.push_back(50'000);
    }
    fed.push_back(exchange(0x05, 2, 1, Outcome::Exception, "05", "8502", 400, 0x02));
    answeredUs.push_back(400);
    // Time-outs and link failures stay out of answeredUs. If their durations were counted as reply
    // times, the maximum would be 5 s and the minimum 12 µs.
    for (int i = 0; i < 7; ++i)
        fed.push_back(exchange(0x04, 0, 31, Outcome::TimedOut, "04", "", 5'000'000));
    for (int i = 0; i < 2; ++i)
        fed.push_back(exchange(0x2B, 0, 0, Outcome::LinkFailed, "2b", "", 12));
    // The fixed seed repeats the same order on each run, so a failure can be reproduced.
    std::shuffle(fed.begin(), fed.end(), std::mt19937(6152));

    TrafficCounts counts;
    for (const Exchange &e : fed)
        counts.add(e);
    QCOMPARE(counts.requests(), qint64(fed.size()));
    QCOMPARE(counts.replies(), 1000);
    QCOMPARE(counts.timeOuts(), 7);
    QCOMPARE(counts.linkFailures(), 2);
    QCOMPARE(counts.exceptions(), (std::map<quint8, qint64>{{0x02, 1}, {0x03, 3}}));
    QCOMPARE(counts.answered(), qint64(answeredUs.size()));
    std::sort(answeredUs.begin(), answeredUs.end());
    QCOMPARE(counts.minUs(), answeredUs.front());
    QCOMPARE(counts.maxUs(), answeredUs.back());
    for (const double fraction : {0.5, 0.99}) {
        // The nearest rank, counted from 1. With 1004 answers, 0.99 gives 993.96, rounded up to
        // rank 994, which is index 993 and 7144 µs. The three 50 ms replies lie above it.
        const qint64 exact = answeredUs[std::size_t(std::ceil(fraction * answeredUs.size())) - 1];
        // Percentiles may be off by one percent, about 71 µs at 7144 µs, while the minimum and
        // maximum above must match exactly.
        QVERIFY2(std::abs(double(counts.percentileUs(fraction)) - double(exact)) <= exact * 0.01,
                 qPrintable(QStringLiteral("%1: %2 against %3")
                                .arg(fraction)
                                .arg(counts.percentileUs(fraction))
                                .arg(exact)));
    }
    const QString summary = counts.summary();
    for (const char *part : {"要求 1013", "応答 1000", "例外 0x02×1 0x03×3", "タイムアウト 7",
                             "リンク障害 2", "最小 0.200", "最大 50.000 ms"})
        QVERIFY2(summary.contains(QString::fromUtf8(part)), qPrintable(summary));

    // Resetting must also empty the exception counts by code, not just set the totals to zero.
    counts.reset();
    QCOMPARE(counts.requests(), 0);
    QCOMPARE(counts.answered(), 0);
    QVERIFY(counts.exceptions().empty());
}
