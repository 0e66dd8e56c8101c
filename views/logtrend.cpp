// SPDX-License-Identifier: GPL-3.0-or-later
#include "logtrend.h"

#include "checkedlog.h"

#include <algorithm>

namespace {
// The panel polls at most every 32 s (pollingperiod.h), at least every second.
constexpr qint64 longestPeriodMs = 32'000, shortestPeriodMs = 1000;

QDateTime timeOf(const ReplayRow &row)
{
    // In UTC: the history keeps the instant, and the views show it in local time.
    return QDateTime::fromMSecsSinceEpoch(row.timeMs, Qt::UTC);
}

ChannelSample sampleOf(const ReplayRow &row)
{
    ChannelSample sample{timeOf(row), {}};
    const StatusImage &image = row.image;
    auto value = sample.values.begin();
    value = std::copy(image.ain.begin(), image.ain.end(), value);
    value = std::copy(image.di.begin(), image.di.end(), value);
    value = std::copy(image.counter.begin(), image.counter.end(), value);
    value = std::copy(image.relay.begin(), image.relay.end(), value);
    value = std::copy(image.aout.begin(), image.aout.end(), value);
    std::copy(image.pwm.begin(), image.pwm.end(), value);
    return sample;
}
} // namespace

std::optional<TrendLog> readTrendLog(const std::string &path, std::stop_token stop,
                                     std::atomic<qint64> &bytesRead, qsizetype capacity,
                                     qsizetype eventCapacity)
{
    const FileHandle file =
        openLogToRead(path, "it is not a regular file; only a file opens as a log");
    ReplayLogReader reader(file.fd());
    TrendLog log{std::make_unique<TrendBuffer>(capacity, eventCapacity), 0};
    TrendBuffer &history = *log.history;
    // Since the last break: the time of the refresh before, and the polling period the one
    // before that showed (the longest until there are two).
    bool refreshBefore = false;
    qint64 lastRefreshMs = 0, periodMs = longestPeriodMs;
    while (!stop.stop_requested()) {
        const std::optional<ReplayRow> row = reader.next();
        if (!row)
            break;
        ++log.rows;
        bytesRead.store(reader.consumed(), std::memory_order_relaxed);
        switch (row->kind) {
        case ReplayRow::Kind::Refresh:
            history.addSample(sampleOf(*row), periodMs);
            if (refreshBefore)
                periodMs =
                    std::clamp(row->timeMs - lastRefreshMs, shortestPeriodMs, longestPeriodMs);
            refreshBefore = true;
            lastRefreshMs = row->timeMs;
            break;
        case ReplayRow::Kind::Event:
            history.addEvent(timeOf(*row), QString::fromStdString(row->text));
            break;
        case ReplayRow::Kind::Gap:
        case ReplayRow::Kind::Dropped:
            history.addGap(timeOf(*row));
            refreshBefore = false;
            periodMs = longestPeriodMs;
            break;
        }
    }
    if (stop.stop_requested())
        return std::nullopt;
    if (log.rows == 0)
        throw LogError("the log holds no rows after its header");
    return log;
}
