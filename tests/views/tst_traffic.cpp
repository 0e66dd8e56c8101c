// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvrow.h"
#include "traffichistory.h"
#include "trafficline.h"
#include "tst_views_logic.h"

#include <QRegularExpression>
#include <QTest>

namespace {
const QDateTime started =
    QDateTime::fromString(QStringLiteral("2026-12-31T09:30:00.125+09:00"), Qt::ISODateWithMs);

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
    QTest::newRow("exception") << exchange(0x06, 2, 1, Outcome::Exception, "0600022711", "8603",
                                           1500, 0x03)
                               << QStringList{"0x06 write single register address 2 count 1",
                                              "exception 0x03", "1.500 ms", "> 06 00 02 27 11",
                                              "< 86 03"};
    QTest::newRow("time-out") << exchange(0x01, 0, 4, Outcome::TimedOut, "0100000004", "",
                                          5'000'000)
                              << QStringList{"0x01 read coils address 0 count 4", "time-out",
                                             "5000.000 ms", "> 01 00 00 00 04", "< -"};
    QTest::newRow("link failure") << exchange(0x05, 3, 1, Outcome::LinkFailed, "050003ff00", "", 12)
                                  << QStringList{"0x05 write single coil address 3 count 1",
                                                 "link failure", "0.012 ms", "> 05 00 03 ff 00",
                                                 "< -"};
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
    QCOMPARE(line.split(QRegularExpression(QStringLiteral(" {2,}"))), fields);
    QVERIFY(!line.contains(u'\n'));
}

void TestTraffic::keepsTheLastExchanges()
{
    TrafficHistory history;
    const int total = int(TrafficHistory::defaultCapacity) + 50;
    for (int i = 0; i < total; ++i)
        history.add(exchange(0x04, quint16(i), 31, Exchange::Outcome::Reply, "04", "04"));
    QCOMPARE(history.size(), 10000u);
    QCOMPARE(history.at(0).address, 50);
    QCOMPARE(history.at(9999).address, total - 1);
}
