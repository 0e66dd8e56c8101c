// SPDX-License-Identifier: GPL-3.0-or-later
#include "processfacts.h"
#include "syntheticunit.h"
#include "views.h"
#include "viewsbench.h"

#include <QMainWindow>
#include <QMenuBar>

#include <cstdio>

// Measures how much the resident memory of the process grows as one Views is filled, by reading it
// before the Views exists and after each stage. The trend is filled first, then the traffic
// history, and then both get twice as much again, which shows whether memory levels off once they
// are full. All growth is reported against the same first reading, so the printed figures are
// cumulative and not to be added up.
void benchViewsMemory()
{
    const std::size_t day = TrendBuffer::defaultCapacity;
    const std::size_t kept = TrafficHistory::defaultCapacity;
    // Three days of refreshes and three histories of exchanges, made before measuring so that
    // their own memory is not counted.
    const std::vector<ChannelSample> samples =
        syntheticSamples(int(3 * day), QDateTime::currentDateTime());
    // Needs the traffic capacity to be no larger than the trend capacity, or the range would start
    // before the first sample.
    const std::vector<Exchange> exchanges = syntheticExchanges(
        std::vector<ChannelSample>(samples.end() - std::ptrdiff_t(3 * kept), samples.end()));

    QMainWindow window;
    const qint64 before = statusKiB("VmRSS");
    auto *views = new Views(&window, window.menuBar());
    views->setPollingPeriod(1000); // a unit polled once a second
    for (std::size_t i = 0; i < day; ++i)
        views->addSample(samples[i]);
    const qint64 afterDay = statusKiB("VmRSS");
    for (std::size_t i = 0; i < kept; ++i)
        views->addExchange(exchanges[i]);
    const qint64 afterTraffic = statusKiB("VmRSS");
    // From here on the input exceeds what the buffers are built to hold; the sizes printed at the
    // end show what was kept.
    for (std::size_t i = day; i < samples.size(); ++i)
        views->addSample(samples[i]);
    for (std::size_t i = kept; i < exchanges.size(); ++i)
        views->addExchange(exchanges[i]);
    const qint64 afterMore = statusKiB("VmRSS");

    std::printf("\nMemory of the views' history (resident size VmRSS above the empty views, "
                "windows closed)\n");
    // Whole KiB, rounded down: 2,000 bytes would show as 1.
    std::printf("  trend ring, %zu entries of %zu bytes            %8lld KiB (computed)\n", day,
                sizeof(TrendEntry),
                static_cast<long long>(qint64(day * sizeof(TrendEntry)) / 1024));
    std::printf("  after %zu samples                              %8lld KiB\n", day,
                static_cast<long long>(afterDay - before));
    std::printf("  and %zu exchanges (67-byte replies)              %8lld KiB\n", kept,
                static_cast<long long>(afterTraffic - before));
    std::printf("  after %zu samples and %zu exchanges          %8lld KiB (kept: %lld samples, "
                "%d exchanges)\n",
                samples.size(), exchanges.size(), static_cast<long long>(afterMore - before),
                static_cast<long long>(views->trendBuffer().size()), int(views->traffic().size()));
}
