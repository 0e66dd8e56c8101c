// SPDX-License-Identifier: GPL-3.0-or-later
#include "waitcost.h"

#include "loopbackpanel.h"
#include "summary.h"
#include "waiting.h"

#include <QCoreApplication>
#include <QPushButton>

#include <cstdio>
#include <map>

namespace {
constexpr qint32 timeOutMs = 3000;
constexpr int newLinks = 5;

QPushButton &refreshButton(const frmMain &panel)
{
    // Looked up by object name on each call and dereferenced unchecked, so the panel must have a
    // button named cmdGet.
    return *control<QPushButton>(panel, QStringLiteral("cmdGet"));
}

// From the click on 状態取得 until the refresh has ended.
double refreshMs(frmMain &panel)
{
    // Work still posted from earlier, perhaps by the other panel, is done before the clock starts.
    QCoreApplication::processEvents();
    return commandMs(panel, [&panel] { refreshButton(panel).click(); });
}

// Called after the timed runs, so the lookup and the output cost them nothing. It reports a panel
// that is not connected but keeps its times in the result.
void warnUnlessConnected(const frmMain &panel, Waiting waiting)
{
    const QString line = statusLine(panel);
    if (!line.startsWith(QStringLiteral("CONNECT")))
        std::printf("       warning: the %s panel's status line reads \"%s\"\n",
                    waitingName(waiting), qPrintable(line));
}
} // namespace

void benchWaitCost(KeyStore &keyStore, const std::vector<int> &delaysMs, int refreshes)
{
    std::printf("\nWaiting cost: refresh time, median of %d per delay, live and blocking, taken "
                "in turns (goal: live adds under 0.5 ms); first refresh on a new link, median "
                "of %d new panels\n",
                refreshes, newLinks);
    std::printf("%5s %12s %12s %10s   %14s %14s %13s\n", "delay", "live ms", "blocking ms",
                "live-blk", "1st live ms", "1st blk ms", "1st live/delay");
    for (const int delayMs : delaysMs) {
        // One unit per delay serves both kinds of panel, so they are compared against the same
        // peer. It is declared before the panels and so outlives them.
        const auto unit = startLoopbackUnit(delayMs);
        std::map<Waiting, std::vector<double>> times;
        std::map<Waiting, std::vector<double>> firstTimes;
        {
            // The inner scope ends the two long-lived panels before the new links are measured.
            std::map<Waiting, std::unique_ptr<frmMain>> panels;
            for (const Waiting waiting : bothWaitings) {
                panels[waiting] =
                    openLoopbackPanel(makeComponent(waiting), keyStore, *unit, timeOutMs);
                // An untimed first refresh: the runs below are meant to show an established link,
                // while the first refresh is measured separately further down.
                refreshButton(*panels[waiting]).click();
                finishCommands(*panels[waiting]);
            }
            // Live and blocking alternate within each run, so a slow drift of the machine's speed
            // falls on both alike.
            for (int run = 0; run < refreshes; ++run)
                for (const Waiting waiting : bothWaitings)
                    times[waiting].push_back(refreshMs(*panels[waiting]));
            for (const Waiting waiting : bothWaitings)
                warnUnlessConnected(*panels[waiting], waiting);
        }
        for (int link = 0; link < newLinks; ++link)
            for (const Waiting waiting : bothWaitings) {
                // A new panel each time, destroyed at the end of the iteration, so the refresh
                // timed here is its first. Opening the panel is not part of the time.
                const auto panel =
                    openLoopbackPanel(makeComponent(waiting), keyStore, *unit, timeOutMs);
                firstTimes[waiting].push_back(refreshMs(*panel));
                warnUnlessConnected(*panel, waiting);
            }
        const double live = summarize(times[Waiting::Live]).median;
        const double blocking = summarize(times[Waiting::Blocking]).median;
        const double firstLive = summarize(firstTimes[Waiting::Live]).median;
        const double firstBlocking = summarize(firstTimes[Waiting::Blocking]).median;
        // The first live refresh in units of the reply delay: 52 ms at a delay of 50 ms gives
        // 1.04, about one round trip, while 2.08 would mean two. A delay of 0 prints a dash
        // instead of dividing by zero.
        const QByteArray perDelay =
            delayMs > 0 ? QByteArray::number(firstLive / delayMs, 'f', 2) : QByteArrayLiteral("-");
        // The difference carries its sign: positive means that live took longer than blocking.
        std::printf("%5d %12.3f %12.3f %+10.3f   %14.2f %14.2f %13s\n", delayMs, live, blocking,
                    live - blocking, firstLive, firstBlocking, perDelay.constData());
    }
}
