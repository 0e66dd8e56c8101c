// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficcounts.h"

#include <algorithm>
#include <cmath>

namespace {
// Bins from 1 µs up, each 1 % wider than the one before; the last holds everything from about
// 16 minutes on, longer than any reply timeout.
constexpr double binRatio = 1.01;
constexpr int binCount = 2100;

QString milliseconds(qint64 us)
{
    return QString::number(double(us) / 1000.0, 'f', 3);
}
} // namespace

TrafficCounts::TrafficCounts() : bins_(binCount, 0) {}

int TrafficCounts::binOf(qint64 us)
{
    // The logarithm of 0 is not finite, so 0 and 1 go to bin 0 directly.
    if (us <= 1)
        return 0;
    // Bin b above 0 ends at 1.01 to the power b: for 100 µs the quotient is 462.8, so the bin is
    // 463. The min keeps the index inside bins_.
    return std::min(int(std::log(double(us)) / std::log(binRatio)) + 1, binCount - 1);
}

// The middle of bin, in microseconds.
qint64 TrafficCounts::binValue(int bin)
{
    if (bin == 0)
        return 1;
    // Half a step below the bin's upper end: bin 463 gives 99.7, rounded to 100.
    return std::llround(std::pow(binRatio, bin - 0.5));
}

void TrafficCounts::add(const Exchange &exchange)
{
    ++requests_;
    switch (exchange.outcome) {
    case Exchange::Outcome::Reply:
        ++replies_;
        break;
    case Exchange::Outcome::Exception:
        ++exceptions_[exchange.exceptionCode];
        break;
    case Exchange::Outcome::TimedOut:
        ++timeOuts_;
        // Without a reply the duration is no reply time, so it must not reach the bins, the
        // minimum or the maximum.
        return;
    case Exchange::Outcome::LinkFailed:
        ++linkFailures_;
        return;
    }
    const qint64 us = std::max<qint64>(exchange.durationUs, 0);
    // answered_ still excludes this reply. At 0 the first time replaces the initial 0, which would
    // otherwise remain the minimum, so the increment has to come afterwards.
    minUs_ = answered_ ? std::min(minUs_, us) : us;
    maxUs_ = answered_ ? std::max(maxUs_, us) : us;
    ++answered_;
    ++bins_[std::size_t(binOf(us))];
}

void TrafficCounts::reset()
{
    *this = TrafficCounts();
}

qint64 TrafficCounts::percentileUs(double fraction) const
{
    if (answered_ == 0)
        return 0;
    // Ranks count from 1: a fraction of 0.99 of 250 replies is 247.5, so rank 248. The clamp turns
    // a fraction of 0 into rank 1, the smallest time.
    const qint64 rank =
        std::clamp<qint64>(qint64(std::ceil(fraction * double(answered_))), 1, answered_);
    qint64 seen = 0;
    for (int bin = 0; bin < binCount; ++bin) {
        seen += bins_[std::size_t(bin)];
        // A bin's middle can lie outside the times really seen. The clamp prevents that, and makes
        // the result exact when all replies took equally long.
        if (seen >= rank)
            return std::clamp(binValue(bin), minUs_, maxUs_);
    }
    return maxUs_;
}

QString TrafficCounts::summary() const
{
    QString exceptions;
    for (const auto &[code, count] : exceptions_)
        exceptions += QStringLiteral(" 0x%1×%2").arg(code, 2, 16, QChar(u'0')).arg(count);
    if (exceptions.isEmpty())
        exceptions = QStringLiteral(" 0");
    QString times = QStringLiteral("-");
    if (answered_ > 0)
        times = QStringLiteral("最小 %1 / 中央値 %2 / 99% %3 / 最大 %4 ms")
                    .arg(milliseconds(minUs()), milliseconds(percentileUs(0.5)),
                         milliseconds(percentileUs(0.99)), milliseconds(maxUs()));
    return QStringLiteral("要求 %1　応答 %2　例外%3　タイムアウト %4　リンク障害 %5\n応答時間 %6")
        .arg(requests_)
        .arg(replies_)
        .arg(exceptions)
        .arg(timeOuts_)
        .arg(linkFailures_)
        .arg(times);
}
