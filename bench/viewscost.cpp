// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewscost.h"

#include "loopbackpanel.h"
#include "modbuszd6152.h"
#include "summary.h"
#include "views.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr qint32 timeOutMs = 3000;

// Click to the refresh's end, and click to the event loop having done the work the refresh
// posted (the trend's redraw), in milliseconds.
struct Timing
{
    // Both values of a run come from one clock started at the click, so the settled time includes
    // the handler time.
    std::vector<double> handlerMs;
    std::vector<double> settledMs;
};

Timing refreshTimes(frmMain &panel, QPushButton &refresh, int refreshes)
{
    Timing timing;
    for (int run = 0; run < refreshes; ++run) {
        // Drains what the previous run left posted, so that it is not counted in this one.
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        refresh.click();
        // Must come before the first reading: the click alone need not mean that the refresh has
        // ended, as the component's calls are awaited while the event loop runs.
        finishCommands(panel);
        timing.handlerMs.push_back(clock.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        timing.settledMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    return timing;
}

void printRow(const char *condition, const Timing &timing)
{
    // Medians and 99th percentiles are printed rather than means, so a single slow run does not
    // shift the typical figure.
    const Summary handler = summarize(timing.handlerMs);
    const Summary settled = summarize(timing.settledMs);
    std::printf("%-34s %10.3f %10.3f %12.3f %12.3f\n", condition, handler.median, handler.p99,
                settled.median, settled.p99);
}
} // namespace

void benchViewsCost(KeyStore &keyStore, int refreshes)
{
    const auto unit = startLoopbackUnit(0);
    auto component = std::make_unique<ModbusZD6152>();
    // Ownership moves into the panel below, leaving component null; this reference is how the
    // observer can still be set afterwards. It must not be used once the panel has gone.
    ModbusZD6152 &device = *component;
    const auto panel = openLoopbackPanel(std::move(component), keyStore, *unit, timeOutMs);
    // The lambda holds a plain pointer to the panel and does not keep it alive, so the panel must
    // outlive every report made through it.
    device.setExchangeObserver(
        [window = panel.get()](const Exchange &exchange) { window->recordExchange(exchange); });
    auto *refresh = control<QPushButton>(*panel, QStringLiteral("cmdGet"));
    // One refresh outside the timing, so that the work of the first one on a new link falls in
    // neither condition.
    refresh->click();
    finishCommands(*panel);

    std::printf("\nViews: %d refreshes each, no reply delay; ms from the click to the refresh's "
                "end, and to the posted work done (goal: under 1 ms added per refresh)\n",
                refreshes);
    std::printf("%-34s %10s %10s %12s %12s\n", "views", "median", "p99", "settled med",
                "settled p99");
    // Has to be measured before the windows are opened, since nothing below closes them again.
    const Timing off = refreshTimes(*panel, *refresh, refreshes);
    printRow("all closed, log off", off);

    QTemporaryDir folder;
    Views &views = panel->views();
    views.startLog(folder.filePath(QStringLiteral("bench.csv")));
    views.showTrend();
    views.showTraffic();
    QCoreApplication::processEvents();
    const Timing on = refreshTimes(*panel, *refresh, refreshes);
    printRow("trend and traffic open, log on", on);
    // The difference of two medians, not the median of differences: 1.8 ms with views and 1.5 ms
    // without prints 0.300.
    std::printf("%-34s %10.3f %10s %12.3f\n", "added (medians)",
                summarize(on.handlerMs).median - summarize(off.handlerMs).median, "",
                summarize(on.settledMs).median - summarize(off.settledMs).median);
    // Ends the log before the temporary folder is removed by its destructor on return.
    views.stopLog();
    // Only warns: the figures are already printed, and they may then describe refreshes that did
    // not succeed.
    if (!statusLine(*panel).startsWith(QStringLiteral("CONNECT")))
        std::printf("       warning: status line reads \"%s\"\n", qPrintable(statusLine(*panel)));
}
