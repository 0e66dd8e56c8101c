// SPDX-License-Identifier: GPL-3.0-or-later
// zd6152-link-bench: the component's link to the unit, over loopback. A refresh on a link that
// is up against units that acknowledge at once or late, with TCP_NODELAY as built and turned
// off again; and the connect to a name whose first addresses never answer.

#include "ackdelayingunit.h"
#include "connecttimes.h"
#include "fixtures.h"
#include "refreshtimes.h"
#include "silentlistener.h"
#include "simulator.h"
#include "summary.h"

#include <cstdio>
#include <memory>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <vector>

namespace {
// Prints one row for each mix of unit kind, refresh kind and TCP_NODELAY setting: 3 x 2 x 2 = 12
// rows, each from its own refreshTimes run of count refreshes.
void printRefreshes(int count)
{
    std::printf("A refresh on a link that is up (%d refreshes each, 5 ms apart):\n\n", count);
    std::printf("| unit | refresh | TCP_NODELAY | median ms | p99 ms | max ms |\n");
    std::printf("|---|---|---|---:|---:|---:|\n");
    using Kind = AckDelayingUnit::Kind;
    for (const Kind kind : {Kind::Prompt, Kind::DelayedAcks, Kind::DelayedAcksAndNagle}) {
        // One unit serves the four rows of its kind and is destroyed before the next kind's unit
        // is made.
        const AckDelayingUnit unit(kind);
        for (const RefreshKind refresh : {RefreshKind::TextsRead, RefreshKind::AfterConnect})
            for (const bool cleared : {false, true}) {
                // refreshTimes makes its own component each time, so a cleared TCP_NODELAY does
                // not carry over to the next row.
                const Summary times = summarize(refreshTimes(unit.port(), refresh, cleared, count));
                std::printf("| %s | %s | %s | %.3f | %.3f | %.3f |\n",
                            AckDelayingUnit::describe(kind).c_str(),
                            refresh == RefreshKind::TextsRead
                                ? "texts read: 1 request"
                                : "after Connect: status and identification together",
                            cleared ? "off (turned off by the bench)" : "on (as built)",
                            times.median, times.p99, times.max);
                // Shows each row as soon as it is measured, even when stdout is a pipe or a file
                // and therefore buffered.
                std::fflush(stdout);
            }
    }
}

// Prints one row per address list. The lists differ only in how many silent addresses stand before
// the one that answers, so the rows show what each silent address adds to a Connect.
void printConnects(int count)
{
    constexpr int timeoutMs = 3000;
    // The simulator comes first because its port decides where the silent listeners bind. A
    // component has one HostPort for all the addresses of a name, so all three must use the same
    // port.
    const Simulator sim(quietUnitOptions());
    const auto port = static_cast<std::uint16_t>(sim.port());
    // Both listeners live until the function returns, so their addresses stay silent through every
    // row.
    const SilentListener second("127.0.0.2", port);
    const SilentListener third("127.0.0.3", port);
    const QHostAddress unit(QHostAddress::LocalHost);
    const QHostAddress silent2(QStringLiteral("127.0.0.2"));
    const QHostAddress silent3(QStringLiteral("127.0.0.3"));
    std::printf("\nConnect to a name with these addresses, the unit (the simulator) on 127.0.0.1, "
                "TimeOut %d ms, %d connects each:\n\n",
                timeoutMs, count);
    std::printf(
        "| addresses | connected | median ms | max ms | failed | failed after median ms |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    // The order within a list matters: FixedResolver passes the addresses on as they stand, with
    // the answering unit last.
    const std::vector<std::pair<const char *, QList<QHostAddress>>> names = {
        {"127.0.0.1", {unit}},
        {"127.0.0.2 (silent), 127.0.0.1", {silent2, unit}},
        {"127.0.0.2, 127.0.0.3 (both silent), 127.0.0.1", {silent2, silent3, unit}},
    };
    for (const auto &[label, addresses] : names) {
        // Successes and failures are summarized apart, so attempts that ran into the time limit do
        // not distort the median of those that connected.
        const ConnectFigures figures = connectTimes(addresses, port, count, timeoutMs);
        const Summary times = summarize(figures.milliseconds);
        const Summary failures = summarize(figures.failedMs);
        std::printf("| %s | %zu | %.3f | %.3f | %zu | %.1f |\n", label, figures.milliseconds.size(),
                    times.median, times.max, figures.failedMs.size(), failures.median);
        std::fflush(stdout);
    }
}
} // namespace

// The application object has to exist before the benchmarks, whose sockets and queued calls need
// Qt's event handling.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The link to the unit over loopback: refreshes against units that delay their "
        "acknowledgements, and the connect to a name whose first addresses are silent."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("refreshes"), QStringLiteral("Refreshes per row (default 50)."),
         QStringLiteral("n"), QStringLiteral("50")},
        {QStringLiteral("connects"), QStringLiteral("Connects per row (default 20)."),
         QStringLiteral("n"), QStringLiteral("20")},
    });
    // process ends the program itself for --help and for an unknown option.
    parser.process(app);
    const int refreshes = parser.value(QStringLiteral("refreshes")).toInt();
    const int connects = parser.value(QStringLiteral("connects")).toInt();
    // toInt gives 0 for text that is not a number, so a value such as "abc" stops here just as 0
    // or -5 does.
    if (refreshes < 1 || connects < 1)
        qFatal("--refreshes and --connects want at least 1");
    printRefreshes(refreshes);
    printConnects(connects);
    return 0;
}
