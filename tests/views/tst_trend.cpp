// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendbuffer.h"
#include "trendcolors.h"
#include "trendlines.h"
#include "trendraster.h"
#include "trendscale.h"
#include "trendspan.h"
#include "tst_views_logic.h"

#include <QRandomGenerator>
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
    return trendLines(buffer, {0}, TrendGrid::spanning(from, to, columns)).front();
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

    // A single column for the first stretch (start is on a whole ten seconds, so the column
    // from 0 s up to 10 s holds it) still keeps the spike and both ends.
    lines = linesOf(buffer, msAt(10) - 1 - 10'000, msAt(10) - 1, 1);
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
        buffer.addSample(sample, i == 15 ? 0 : polledEverySecond); // a manual refresh at 15 s
    }
    // Three columns of ten seconds, from 0 s (start is on a whole ten seconds).
    const auto lines = trendLines(buffer, {Channels::cnt.first, Channels::ain.first},
                                  TrendGrid::spanning(msAt(0) - 1, msAt(30) - 1, 3));
    QCOMPARE(lines.size(), 2u);
    for (const QList<QPolygonF> &channel : lines) {
        QCOMPARE(channel.size(), 2); // broken before the manual refresh
        QCOMPARE(channel[0].first().x(), double(msAt(0)));
        QCOMPARE(channel[1].first().x(), double(msAt(15)));
        QCOMPARE(channel[1].last().x(), double(msAt(29)));
        // Three columns of ten rising samples, one of them split by the manual refresh: the
        // first and last of each piece of a column only.
        QCOMPARE(channel[0].size() + channel[1].size(), 2 * 4);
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

namespace {
// count random entries after msecs: samples 1 ms to 3 s apart, polled or manual, now and then
// a failed refresh; channel 0 wanders with spikes, channel 4 is on or off, channel 10 repeats
// a few values, so that columns hold ties, spikes and lone samples.
void feedRandom(TrendBuffer &buffer, QRandomGenerator &random, int count, qint64 &msecs)
{
    for (int i = 0; i < count; ++i) {
        msecs += random.bounded(1, 3000);
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
        if (random.bounded(40) == 0) {
            buffer.addGap(time);
            continue;
        }
        ChannelSample sample{time, {}};
        const qint32 before = buffer.isEmpty() ? 0 : buffer.newest().values[0];
        sample.values[0] = random.bounded(30) == 0
                               ? random.bounded(-900, 900)
                               : std::clamp(before + random.bounded(-40, 41), -900, 900);
        sample.values[4] = random.bounded(2);
        sample.values[10] = random.bounded(3);
        buffer.addSample(sample, random.bounded(10) == 0 ? 0 : 2000);
    }
}

// The lines through every sample from the one before the grid's first column to the one after
// its last, broken where the thinned lines break.
QList<QPolygonF> everySample(const TrendBuffer &buffer, const TrendGrid &grid)
{
    qsizetype begin = 0, end = 0;
    while (begin < buffer.size() && grid.columnOf(buffer.at(begin).msecs) < grid.first)
        ++begin;
    end = begin;
    while (end < buffer.size() && grid.columnOf(buffer.at(end).msecs) <= grid.last())
        ++end;
    QList<QPolygonF> lines{{}};
    for (qsizetype i = std::max<qsizetype>(begin - 1, 0); i <= end && i < buffer.size(); ++i) {
        const TrendEntry &entry = buffer.at(i);
        if ((entry.gap || !entry.joined) && !lines.last().isEmpty())
            lines.append(QPolygonF());
        if (!entry.gap)
            lines.last().append(QPointF(double(entry.msecs), entry.values[0]));
    }
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The lines as the plot draws them: one pixel column per grid column, values -1000 to 1000.
QImage drawn(const QList<QPolygonF> &lines, const TrendGrid &grid, bool steps)
{
    QImage image(grid.count + 8, 108, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (const QPolygonF &line : lines) {
        QPolygonF mapped = steps ? toSteps(line) : line;
        for (QPointF &point : mapped)
            point = QPointF(4 + grid.position(point.x()), 4 + (1000 - point.y()) * 0.05);
        if (mapped.size() == 1)
            rasterizeMarker(image, mapped.first(), 4, 0xff000000, image.rect());
        else
            rasterizeLine(image, {mapped.constData(), std::size_t(mapped.size())}, 0xff000000,
                          image.rect());
    }
    return image;
}
} // namespace

// Following, panning, zooming, resizing and the ring overwriting its oldest entries: the columns
// kept between redraws always give the lines a build from scratch gives.
void TestTrend::keptColumnsEqualAFullRebuild()
{
    const std::vector<int> channels{0, 4, 10};
    for (quint32 seed = 1; seed <= 4; ++seed) {
        QRandomGenerator random(seed);
        TrendBuffer buffer(400);
        qint64 msecs = msAt(0);
        TrendColumns kept(channels);
        qint64 width = 60'000, to = msecs;
        int columns = 50;
        bool following = true;
        for (int step = 0; step < 2000; ++step) {
            feedRandom(buffer, random, random.bounded(4), msecs);
            switch (random.bounded(40)) {
            case 0:
                width = random.bounded(2'000, 700'000);
                break;
            case 1:
                columns = random.bounded(1, 150);
                break;
            case 2:
                following = false;
                to -= random.bounded(width);
                break;
            case 3:
                following = false;
                to += random.bounded(width / 3 + 1);
                break;
            case 4:
                feedRandom(buffer, random, 450, msecs); // more than the ring holds
                break;
            default:
                following = following || random.bounded(20) == 0;
            }
            if (following && !buffer.isEmpty())
                to = buffer.newest().msecs;
            const TrendGrid grid = TrendGrid::spanning(to - width, to, columns);
            kept.update(buffer, grid);
            if (kept.lines() != trendLines(buffer, channels, grid))
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2").arg(seed).arg(step)));
        }
    }
}

// The thinned lines light exactly the pixels that lines through every sample light, as lines
// and as steps, with a few to hundreds of samples a column.
void TestTrend::thinnedLinesLightTheSamePixels()
{
    QRandomGenerator random(17);
    TrendBuffer buffer(6000);
    qint64 msecs = msAt(0);
    feedRandom(buffer, random, 6000, msecs);
    for (int round = 0; round < 40; ++round) {
        const qint64 width = random.bounded(10'000, 3 * 3600'000);
        const qint64 to = random.bounded(buffer.at(0).msecs, msecs + 10'000);
        const TrendGrid grid = TrendGrid::spanning(to - width, to, random.bounded(20, 400));
        const QList<QPolygonF> thinned = trendLines(buffer, {0}, grid).front();
        const QList<QPolygonF> every = everySample(buffer, grid);
        QVERIFY(thinned.size() == every.size());
        for (const bool steps : {false, true})
            QVERIFY2(drawn(thinned, grid, steps) == drawn(every, grid, steps),
                     qPrintable(QStringLiteral("round %1, steps %2").arg(round).arg(steps)));
    }
}

void TestTrend::linesArePixelRuns_data()
{
    QTest::addColumn<QPolygonF>("points");
    QTest::addColumn<QList<QPoint>>("lit");
    QTest::newRow("level") << QPolygonF({{0.5, 2.5}, {4.5, 2.2}})
                           << QList<QPoint>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}};
    QTest::newRow("diagonal, one pixel a column")
        << QPolygonF({{0.5, 0.5}, {3.5, 3.5}}) << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    QTest::newRow("steep, no hole between columns")
        << QPolygonF({{0.5, 0.5}, {1.5, 4.5}})
        << QList<QPoint>{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}};
    QTest::newRow("up and down in one column")
        << QPolygonF({{2.1, 2.5}, {2.4, 0.5}, {2.6, 4.5}, {2.9, 3.5}})
        << QList<QPoint>{{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}};
    QTest::newRow("cut at the edges")
        << QPolygonF({{-100.5, 1.5}, {1.5, 1.5}, {100.0, 9.0}, {200.0, 9.0}})
        << QList<QPoint>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
}

void TestTrend::linesArePixelRuns()
{
    QFETCH(QPolygonF, points);
    QFETCH(QList<QPoint>, lit);
    QImage image(5, 5, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    rasterizeLine(image, {points.constData(), std::size_t(points.size())}, 0xff000000,
                  image.rect());
    QList<QPoint> found;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != 0)
                found.append(QPoint(x, y));
    QCOMPARE(found, lit);
}

void TestTrend::timeTicksFallOnRoundTimes_data()
{
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("offsetMs"); // local time ahead of UTC
    QTest::addColumn<qint64>("step");
    QTest::newRow("10 seconds") << 10'000LL << 0LL << 2'000LL;
    QTest::newRow("10 minutes") << 600'000LL << 9 * 3600'000LL << 120'000LL;
    QTest::newRow("1 hour, half an hour behind") << 3600'000LL << -12'600'000LL << 600'000LL;
    QTest::newRow("24 hours, half an hour behind")
        << 86'400'000LL << -12'600'000LL << 6 * 3600'000LL;
    QTest::newRow("two days") << 2 * 86'400'000LL << 9 * 3600'000LL << 12 * 3600'000LL;
}

// The ticks of a span are whole steps of local time, at most seven, and none is missing.
void TestTrend::timeTicksFallOnRoundTimes()
{
    QFETCH(qint64, width);
    QFETCH(qint64, offsetMs);
    QFETCH(qint64, step);
    for (const qint64 to : {msAt(0) + 7'321, msAt(0) + 3 * 86'400'000LL + 555}) {
        const std::vector<qint64> ticks = timeTicks(double(to - width), double(to), offsetMs);
        QVERIFY(ticks.size() >= 4 && ticks.size() <= 7);
        QVERIFY(ticks.front() - step < to - width && ticks.back() + step > to);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            QCOMPARE((ticks[i] + offsetMs) % step, 0);
            if (i > 0)
                QCOMPARE(ticks[i] - ticks[i - 1], step);
        }
    }
}
