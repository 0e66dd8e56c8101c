// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendbuffer.h"
#include "trendlines.h"
#include "trendspan.h"
#include "tst_views_logic.h"

#include <QTest>

namespace {
const QDateTime start =
    QDateTime::fromString(QStringLiteral("2026-12-31T09:00:00.000+09:00"), Qt::ISODateWithMs);

// A sample n seconds after start whose every channel holds value.
ChannelSample sampleAt(int seconds, qint32 value)
{
    ChannelSample sample{start.addSecs(seconds), {}};
    sample.values.fill(value);
    return sample;
}

qint64 msAt(int seconds)
{
    return start.addSecs(seconds).toMSecsSinceEpoch();
}
} // namespace

void TestTrend::keepsOrderAndBound()
{
    TrendBuffer buffer(5);
    for (int i = 0; i < 12; ++i)
        buffer.addSample(sampleAt(i, i));
    QCOMPARE(buffer.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(buffer.at(i).msecs, msAt(7 + i));
        QCOMPARE(buffer.at(i).values[24], 7 + i);
        QVERIFY(!buffer.at(i).gap);
    }
    QCOMPARE(buffer.lowerBound(msAt(9)), 2);
    QCOMPARE(buffer.lowerBound(msAt(0)), 0);
    QCOMPARE(buffer.lowerBound(msAt(20)), 5);
}

void TestTrend::fullDayStaysAtCapacity()
{
    TrendBuffer buffer;
    QCOMPARE(buffer.capacity(), 86400);
    for (int i = 0; i < 86400 + 1000; ++i)
        buffer.addSample(sampleAt(i, i));
    QCOMPARE(buffer.size(), 86400);
    QCOMPARE(buffer.at(0).values[0], 1000);
    QCOMPARE(buffer.newest().values[0], 86400 + 999);
}

void TestTrend::failedRefreshLeavesOneGap()
{
    TrendBuffer buffer(10);
    buffer.addGap(start); // nothing to break yet
    QVERIFY(buffer.isEmpty());
    buffer.addSample(sampleAt(1, 1));
    buffer.addGap(start.addSecs(2));
    buffer.addGap(start.addSecs(3)); // the same outage
    buffer.addSample(sampleAt(4, 4));
    QCOMPARE(buffer.size(), 3);
    QVERIFY(!buffer.at(0).gap);
    QVERIFY(buffer.at(1).gap);
    QCOMPARE(buffer.at(1).msecs, msAt(2));
    QCOMPARE(buffer.at(2).values[0], 4);
}

void TestTrend::linesBreakAtGapsAndKeepExtremes()
{
    TrendBuffer buffer(100);
    for (int i = 0; i < 10; ++i)
        buffer.addSample(sampleAt(i, i == 5 ? 1000 : 0));
    buffer.addGap(start.addSecs(10));
    for (int i = 11; i < 20; ++i)
        buffer.addSample(sampleAt(i, -1));

    // One bucket per sample: every sample is a point, split at the gap.
    QList<QPolygonF> lines = trendLines(buffer, 0, msAt(0), msAt(19), 1000);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].size(), 10);
    QCOMPARE(lines[1].size(), 9);
    QCOMPARE(lines[0].last().x(), double(msAt(9)));
    QCOMPARE(lines[1].first().x(), double(msAt(11)));

    // A single bucket for the first stretch still keeps the spike and both ends.
    lines = trendLines(buffer, 0, msAt(0), msAt(9), 1);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0], QPolygonF({QPointF(msAt(0), 0), QPointF(msAt(5), 1000), QPointF(msAt(8), 0),
                                  QPointF(msAt(9), 0)}));

    // The samples just outside the range are kept, so lines reach the edges.
    lines = trendLines(buffer, 0, msAt(3) + 500, msAt(6) + 500, 1000);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].first().x(), double(msAt(3)));
    QCOMPARE(lines[0].last().x(), double(msAt(7)));

    // A range inside the outage draws nothing across it.
    lines = trendLines(buffer, 0, msAt(10) - 100, msAt(10) + 100, 100);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].last().x(), double(msAt(9)));
    QCOMPARE(lines[1].first().x(), double(msAt(11)));
}

void TestTrend::stepsHoldUntilTheNextSample()
{
    const QPolygonF line({QPointF(0, 0), QPointF(10, 1), QPointF(20, 0)});
    QCOMPARE(toSteps(line), QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(10, 1),
                                       QPointF(20, 1), QPointF(20, 0)}));
}

void TestTrend::spanZoomAndPan_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("anchor");
    QTest::addColumn<double>("pan");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    // From the span 100 s to 700 s.
    QTest::newRow("zoom in at the right edge") << 0.5 << 1.0 << 0.0 << 400'000LL << 700'000LL;
    QTest::newRow("zoom in at the middle") << 0.5 << 0.5 << 0.0 << 250'000LL << 550'000LL;
    QTest::newRow("zoom out at the left edge") << 2.0 << 0.0 << 0.0 << 100'000LL << 1'300'000LL;
    QTest::newRow("no narrower than 10 s") << 0.0001 << 1.0 << 0.0 << 690'000LL << 700'000LL;
    QTest::newRow("no wider than two days")
        << 1000.0 << 1.0 << 0.0 << 700'000LL - TrendSpan::longest << 700'000LL;
    QTest::newRow("pan later") << 1.0 << 1.0 << 0.1 << 160'000LL << 760'000LL;
    QTest::newRow("pan earlier") << 1.0 << 1.0 << -0.5 << -200'000LL << 400'000LL;
}

void TestTrend::spanZoomAndPan()
{
    QFETCH(double, factor);
    QFETCH(double, anchor);
    QFETCH(double, pan);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    const TrendSpan span = TrendSpan{100'000, 700'000}.zoomed(factor, anchor).panned(pan);
    QCOMPARE(span.from, from);
    QCOMPARE(span.to, to);
    QCOMPARE(span.endingAt(5'000'000).width(), span.width());
}
