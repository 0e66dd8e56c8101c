// SPDX-License-Identifier: GPL-3.0-or-later
#include "lateness.h"

#include "latenessprobe.h"
#include "loopbackpanel.h"
#include "menuclicker.h"
#include "silentunit.h"
#include "waiting.h"

#include "basZD6152_sample01.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>

namespace {
constexpr int idleMs = 3000;
constexpr int slowReplyMs = 2000;
constexpr qint32 refreshTimeOutMs = 5000;
constexpr int clickAfterMs = 100;
constexpr int pollingMs = 8000;
constexpr qint32 silentTimeOutMs = 2000;
constexpr int menuClicks = 5;

Summary lateDuring(const std::function<void()> &condition)
{
    LatenessProbe probe;
    probe.start();
    condition();
    probe.stop();
    return probe.lateness();
}

// Switches polling on at a 1 s period through Setup > Timer; the destructor switches it off.
struct Polling
{
    explicit Polling(frmMain &panel)
        : timer(*control<QAction>(panel, QStringLiteral("mnuSetupTimer")))
    {
        gInterval = 1;
        timer.trigger();
        if (!timer.isChecked())
            qFatal("polling did not start");
    }
    ~Polling() { timer.trigger(); }
    QAction &timer;
};

using Row = std::map<Waiting, Summary>;

void printRow(const char *condition, const Row &row)
{
    std::printf("%-34s", condition);
    for (const Waiting waiting : bothWaitings) {
        const Summary &s = row.at(waiting);
        std::printf(" %8.2f %8.2f %8.1f  ", s.median, s.p99, s.max);
    }
    std::printf("\n");
}
} // namespace

void benchLateness(KeyStore &keyStore)
{
    Row idle;
    Row refreshing;
    Row polling;
    std::map<Waiting, std::pair<Summary, std::size_t>> menus;
    const auto unit = startLoopbackUnit(0);
    const SilentUnit silent;

    for (const Waiting waiting : bothWaitings) {
        {
            const auto panel =
                openLoopbackPanel(makeComponent(waiting), keyStore, *unit, refreshTimeOutMs);
            auto *refresh = control<QPushButton>(*panel, QStringLiteral("cmdGet"));
            refresh->click();
            finishCommands(*panel);
            idle[waiting] = lateDuring([] { runEventLoopFor(idleMs); });
            // The click comes from the event loop, which then runs on until the refresh is over,
            // so that a blocked timer's late interval is counted too.
            unit->injectFault({SimulatorFault::Kind::Delay, slowReplyMs}, 1);
            refreshing[waiting] = lateDuring([&] {
                QTimer::singleShot(clickAfterMs, refresh, &QPushButton::click);
                runEventLoopFor(clickAfterMs + slowReplyMs + clickAfterMs);
                finishCommands(*panel);
            });
            if (!statusLine(*panel).startsWith(QStringLiteral("CONNECT")))
                std::printf("warning: the %s refresh ended with \"%s\"\n", waitingName(waiting),
                            qPrintable(statusLine(*panel)));
        }
        {
            const auto panel =
                openLoopbackPanel(makeComponent(waiting), keyStore, silent.port(), silentTimeOutMs);
            // Each phase ends with the refresh that was under way when polling stopped.
            {
                const Polling on(*panel);
                polling[waiting] = lateDuring([] { runEventLoopFor(pollingMs); });
            }
            finishCommands(*panel);
            {
                const Polling on(*panel);
                MenuClicker clicker(*panel->menuBar(),
                                    *control<QMenu>(*panel, QStringLiteral("mnuSetup")));
                clicker.run(menuClicks, 3 * silentTimeOutMs);
                menus[waiting] = {clicker.delays(), clicker.answered()};
            }
            finishCommands(*panel);
        }
    }

    std::printf("\nUI-thread lateness: a %d ms timer on the UI thread, each interval minus %d ms "
                "(ms)\n",
                LatenessProbe::PeriodMs, LatenessProbe::PeriodMs);
    std::printf("%-34s %-28s %-28s\n", "", "live", "blocking");
    std::printf("%-34s %8s %8s %8s   %8s %8s %8s\n", "condition", "median", "p99", "max", "median",
                "p99", "max");
    printRow("idle, 3 s", idle);
    printRow("a refresh, unit replies in 2 s", refreshing);
    printRow("polling 1 s, unit never answers", polling);
    std::printf("  (polling: TimeOut %d ms, %d s; refresh: TimeOut %d ms)\n", silentTimeOutMs,
                pollingMs / 1000, refreshTimeOutMs);

    std::printf("\nMenu click -> menu shown, polling 1 s against a unit that never answers "
                "(goal: under 100 ms live)\n");
    for (const Waiting waiting : bothWaitings) {
        const auto &[delays, answered] = menus.at(waiting);
        std::printf("  %-9s %zu of %d clicks shown: median %.1f ms, max %.1f ms\n",
                    waitingName(waiting), answered, menuClicks, delays.median, delays.max);
    }
}
