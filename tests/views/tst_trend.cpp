// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendbuffer.h"
#include "trendcolors.h"
#include "trendlines.h"
#include "trendscale.h"
#include "trendspan.h"
#include "tst_views_logic.h"

#include <QSet>
#include <QTest>

#include <cmath>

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

constexpr qint64 polledEverySecond = 1000;

// The lines of channel 0 alone.
QList<QPolygonF> linesOf(const TrendBuffer &buffer, qint64 from, qint64 to, int columns)
{
    return trendLines(buffer, {0}, from, to, columns).front();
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
        buffer.addSample(sampleAt(i, i == 5 ? 1000 : 0), polledEverySecond);
    buffer.addGap(start.addSecs(10));
    for (int i = 11; i < 20; ++i)
        buffer.addSample(sampleAt(i, -1), polledEverySecond);

    // One bucket per sample: every sample is a point, split at the gap.
    QList<QPolygonF> lines = linesOf(buffer, msAt(0), msAt(19), 1000);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].size(), 10);
    QCOMPARE(lines[1].size(), 9);
    QCOMPARE(lines[0].last().x(), double(msAt(9)));
    QCOMPARE(lines[1].first().x(), double(msAt(11)));

    // A single bucket for the first stretch still keeps the spike and both ends.
    lines = linesOf(buffer, msAt(0), msAt(9), 1);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0],
             QPolygonF({QPointF(msAt(0), 0), QPointF(msAt(5), 1000), QPointF(msAt(9), 0)}));

    // The samples just outside the range are kept, so lines reach the edges.
    lines = linesOf(buffer, msAt(3) + 500, msAt(6) + 500, 1000);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].first().x(), double(msAt(3)));
    QCOMPARE(lines[0].last().x(), double(msAt(7)));

    // A range inside the outage draws nothing across it.
    lines = linesOf(buffer, msAt(10) - 100, msAt(10) + 100, 100);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].last().x(), double(msAt(9)));
    QCOMPARE(lines[1].first().x(), double(msAt(11)));
}

void TestTrend::samplesJoinOnlyWhereNoneIsMissing_data()
{
    QTest::addColumn<qint64>("period");   // polling period when the second sample came
    QTest::addColumn<int>("spacingMs");   // between the two samples
    QTest::addColumn<bool>("gapBetween"); // a failed refresh between them
    QTest::addColumn<int>("lines");
    QTest::newRow("polling, one period apart") << 1000LL << 1000 << false << 1;
    QTest::newRow("polling, 1.5 periods apart") << 3000LL << 4500 << false << 1;
    QTest::newRow("polling, a tick missing") << 1000LL << 2000 << false << 2;
    QTest::newRow("polling, a manual refresh between ticks") << 3000LL << 400 << false << 1;
    QTest::newRow("manual refreshes, polling off") << 0LL << 1000 << false << 2;
    QTest::newRow("polling, a failed refresh between") << 1000LL << 1000 << true << 2;
}

// A manual refresh at 10:06:41 and polling from 10:07:47 draw no ramp between them; within a
// stretch polled without a miss, the line is whole.
void TestTrend::samplesJoinOnlyWhereNoneIsMissing()
{
    QFETCH(qint64, period);
    QFETCH(int, spacingMs);
    QFETCH(bool, gapBetween);
    QFETCH(int, lines);
    TrendBuffer buffer(10);
    buffer.addSample(sampleAt(0, 1), period);
    if (gapBetween)
        buffer.addGap(start.addMSecs(spacingMs / 2));
    ChannelSample second = sampleAt(0, 2);
    second.time = start.addMSecs(spacingMs);
    buffer.addSample(second, period);
    QCOMPARE(buffer.newest().joined, lines == 1);
    const QList<QPolygonF> drawn = linesOf(buffer, msAt(0), msAt(0) + spacingMs, 500);
    QCOMPARE(drawn.size(), lines);
    QCOMPARE(drawn.last().last(), QPointF(double(msAt(0) + spacingMs), 2));
}

void TestTrend::channelsAreBuiltInOnePass()
{
    TrendBuffer buffer(50);
    for (int i = 0; i < 30; ++i) {
        ChannelSample sample = sampleAt(i, 0);
        sample.values[Channels::ain.first] = i;
        sample.values[Channels::cnt.first] = -i;
        buffer.addSample(sample, i == 20 ? 0 : polledEverySecond); // a manual refresh at 20 s
    }
    const auto lines =
        trendLines(buffer, {Channels::cnt.first, Channels::ain.first}, msAt(0), msAt(29), 3);
    QCOMPARE(lines.size(), 2u);
    for (const QList<QPolygonF> &channel : lines) {
        QCOMPARE(channel.size(), 2); // broken before the manual refresh
        QCOMPARE(channel[0].first().x(), double(msAt(0)));
        QCOMPARE(channel[1].first().x(), double(msAt(20)));
        QCOMPARE(channel[1].last().x(), double(msAt(29)));
        // Three columns of about ten samples: at most four points each.
        QVERIFY(channel[0].size() + channel[1].size() <= 4 * 3 + 4);
    }
    QCOMPARE(lines[0][1].last().y(), -29);
    QCOMPARE(lines[1][1].last().y(), 29);
}

void TestTrend::valueRangeFitsWithAMargin_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("counter") << 1000.0 << 1200.0;
    QTest::newRow("counter on a round value") << 0.0 << 100.0;
    QTest::newRow("flat") << 42.0 << 42.0;
    QTest::newRow("negative") << -8120.0 << -7950.0;
    QTest::newRow("both signs") << -8000.0 << 8400.0;
    QTest::newRow("large") << 1.0e9 << 1.0e9 + 37.0;
}

// The range holds the values with room above and below, is not much wider than needed, and
// its steps are round.
void TestTrend::valueRangeFitsWithAMargin()
{
    QFETCH(double, low);
    QFETCH(double, high);
    const AxisRange range = fittedRange(low, high);
    const double room = std::max(high - low, 1.0) * 0.05;
    QVERIFY2(range.min <= low - room && range.max >= high + room,
             qPrintable(QStringLiteral("%1..%2").arg(range.min).arg(range.max)));
    QVERIFY(range.ticks >= 2 && range.ticks <= 6);
    const double step = (range.max - range.min) / (range.ticks - 1);
    QVERIFY(step >= 1);
    QCOMPARE(std::fmod(range.min, step), 0.0);
    QVERIFY2(high == low || (high - low + 2 * room) / (range.max - range.min) > 0.3,
             qPrintable(QStringLiteral("%1..%2").arg(range.min).arg(range.max)));
    // A value within the range leaves it as it is.
    QCOMPARE(fittedRange(low, high - (high - low) / 100), range);
}

void TestTrend::paletteHasNoRepeats()
{
    QSet<QRgb> seen;
    for (std::size_t i = 0; i < trendColors.size(); ++i)
        seen.insert(trendColor(i).rgb());
    QCOMPARE(seen.size(), qsizetype(trendColors.size()));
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
