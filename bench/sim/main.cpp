// SPDX-License-Identifier: GPL-3.0-or-later
// zd6152-sim-bench: a well-behaved client's request latency against the simulator program,
// alone and while each hostile client runs, with the simulator's peak memory and CPU time; and
// the replay of a day's data log. Each case starts a fresh simulator on a free loopback port;
// everything is on 127.0.0.1.

#include "attacks.h"
#include "connectburst.h"
#include "pipelinedpair.h"
#include "replaycase.h"
#include "simprocess.h"
#include "wellbehavedclient.h"

#include "loopbacksocket.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <thread>

namespace {
constexpr auto AttackWarmUp = std::chrono::milliseconds(500);
constexpr auto SettleLimit = std::chrono::seconds(20);
constexpr auto ReplyTimeout = std::chrono::milliseconds(2000);
constexpr int BurstConnects = 120;
constexpr int Bursts = 5;
constexpr int PairDelayMs = 50;
constexpr int Pairs = 10;
constexpr int FreshConnections = 15;

struct CaseFigures
{
    ClientFigures client;
    long peakKiB = 0;
    long residentAfterKiB = 0;
    long descriptors = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    std::string attack;
    int freshAnswered = -1; // during a connect storm, of FreshConnections
};

// Waits until the simulator holds as many connections as it will: its descriptor count
// unchanged for a second.
void settle(const SimProcess &sim)
{
    const auto end = std::chrono::steady_clock::now() + SettleLimit;
    long before = -1;
    while (std::chrono::steady_clock::now() < end) {
        const long now = sim.openDescriptors();
        if (now == before)
            return;
        before = now;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

CaseFigures runCase(AttackKind kind, const QString &program, const QStringList &arguments,
                    unsigned openFiles, std::chrono::milliseconds duration)
{
    SimProcess sim(program, arguments, openFiles);
    CaseFigures figures;
    const double cpuBefore = sim.cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    {
        Attack attack(kind, sim.port());
        std::this_thread::sleep_for(AttackWarmUp);
        if (kind == AttackKind::ManyConnections || kind == AttackKind::HalfOpen)
            settle(sim);
        figures.client = runWellBehavedClient(sim.port(), duration, ReplyTimeout);
        if (kind == AttackKind::ConnectStorm)
            figures.freshAnswered =
                freshConnectionsAnswered(sim.port(), FreshConnections, ReplyTimeout);
        figures.cpuSeconds = sim.cpuSeconds() - cpuBefore;
        figures.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        figures.peakKiB = sim.statusKiB("VmHWM");
        figures.descriptors = sim.openDescriptors();
        figures.attack = attack.summary();
    }
    // The attacker is gone: what the simulator still holds.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    figures.residentAfterKiB = sim.statusKiB("VmRSS");
    return figures;
}

std::vector<AttackKind> chosenCases(const QStringList &names)
{
    const std::vector<std::pair<QString, AttackKind>> all = {
        {QStringLiteral("alone"), AttackKind::None},
        {QStringLiteral("badcount"), AttackKind::BadCountFlood},
        {QStringLiteral("neverread"), AttackKind::NeverReading},
        {QStringLiteral("connections"), AttackKind::ManyConnections},
        {QStringLiteral("halfopen"), AttackKind::HalfOpen},
        {QStringLiteral("storm"), AttackKind::ConnectStorm},
    };
    std::vector<AttackKind> cases;
    for (const auto &[name, kind] : all)
        if (names.isEmpty() || names.contains(name))
            cases.push_back(kind);
    return cases;
}

void printReplay(const ReplayFigures &figures)
{
    std::printf("\nReplay of a log of %lld rows (%lld events, %.1f MB, one row a second) at "
                "--speed %g:\n",
                static_cast<long long>(figures.rows), static_cast<long long>(figures.events),
                figures.logMB, figures.speed);
    std::printf("- first answer %.1f ms after the program's start (its checking pass "
                "included)\n",
                figures.firstAnswerMs);
    std::printf("- rows served late against their schedule: median %.3f ms, p99 %.3f ms, max "
                "%.3f ms (%lld of %lld refresh rows seen; the client's median round trip %.3f "
                "ms); %lld of %lld event datagrams came\n",
                figures.driftMs.median, figures.driftMs.p99, figures.driftMs.max,
                static_cast<long long>(figures.rowsSeen),
                static_cast<long long>(figures.refreshRows), figures.pollMs,
                static_cast<long long>(figures.datagrams), static_cast<long long>(figures.events));
    std::printf("- the simulator with a client reading without pause: peak %ld KiB, CPU %.2f s "
                "in %.1f s (%.0f %%)\n",
                figures.peakKiB, figures.cpuSeconds, figures.wallSeconds,
                100.0 * figures.cpuSeconds / figures.wallSeconds);
    std::printf("- the simulator alone: peak %ld KiB, CPU %.2f s in %.1f s (%.1f %%)\n",
                figures.alonePeakKiB, figures.aloneCpuSeconds, figures.aloneWallSeconds,
                100.0 * figures.aloneCpuSeconds / figures.aloneWallSeconds);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A well-behaved client's latency against zd6152-sim, alone and under attack "
        "(loopback), and the replay of a data log. Cases: alone, badcount, neverread, "
        "connections, halfopen, storm, replay (default all)."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("sim"), QStringLiteral("The simulator program to measure."),
         QStringLiteral("path"), QStringLiteral(ZD6152_SIM_PROGRAM)},
        {QStringLiteral("seconds"), QStringLiteral("Seconds the client measures in each case."),
         QStringLiteral("s"), QStringLiteral("3")},
        {QStringLiteral("open-files"),
         QStringLiteral("The simulator's open-file limit (default 1024, the common one)."),
         QStringLiteral("n"), QStringLiteral("1024")},
        {QStringLiteral("sim-arg"), QStringLiteral("One more argument for the simulator."),
         QStringLiteral("arg")},
        {QStringLiteral("replay-rows"),
         QStringLiteral("Rows of the log the replay case plays (default 86400)."),
         QStringLiteral("n"), QStringLiteral("86400")},
        {QStringLiteral("replay-speed"),
         QStringLiteral("The replay case's --speed (default 1000)."), QStringLiteral("x"),
         QStringLiteral("1000")},
    });
    parser.addPositionalArgument(QStringLiteral("case"), QStringLiteral("Cases to run."),
                                 QStringLiteral("[case...]"));
    parser.process(app);
    const int seconds = parser.value(QStringLiteral("seconds")).toInt();
    const unsigned openFiles = parser.value(QStringLiteral("open-files")).toUInt();
    if (seconds <= 0 || seconds > 60 || openFiles < 64)
        qFatal("--seconds wants 1 to 60, --open-files at least 64");
    const qint64 replayRows = parser.value(QStringLiteral("replay-rows")).toLongLong();
    const double replaySpeed = parser.value(QStringLiteral("replay-speed")).toDouble();
    if (replayRows < 2 || replaySpeed < 0.001 || replaySpeed > 1000000)
        qFatal("--replay-rows wants 2 or more, --replay-speed 0.001 to 1000000");
    const QStringList names = parser.positionalArguments();
    raiseOpenFileLimit(); // for the attacker's 2,000 connections

    std::printf("simulator: %s, open-file limit %u, %d s per case, reply timeout %lld ms\n\n",
                qPrintable(parser.value(QStringLiteral("sim"))), openFiles, seconds,
                static_cast<long long>(ReplyTimeout.count()));
    const std::vector<AttackKind> attackCases = chosenCases(names);
    if (!attackCases.empty()) {
        std::printf(
            "| case | answered | timed out | closed | no connect | median ms | p99 ms | max ms "
            "| sim peak KiB | sim RSS after KiB | sim CPU s | sim CPU %% | sim fds |\n");
        std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    }
    std::vector<std::string> notes;
    for (const AttackKind kind : attackCases) {
        const CaseFigures figures = runCase(kind, parser.value(QStringLiteral("sim")),
                                            parser.values(QStringLiteral("sim-arg")), openFiles,
                                            std::chrono::seconds(seconds));
        const ClientFigures &client = figures.client;
        std::printf(
            "| %s | %zu | %d | %d | %d | %.3f | %.3f | %.3f | %ld | %ld | %.2f | %.0f | %ld |\n",
            attackName(kind).c_str(), client.latencyMs.size(), client.timeouts, client.closed,
            client.failedConnects, client.percentileMs(0.5), client.percentileMs(0.99),
            client.percentileMs(1.0), figures.peakKiB, figures.residentAfterKiB, figures.cpuSeconds,
            100.0 * figures.cpuSeconds / figures.wallSeconds, figures.descriptors);
        std::fflush(stdout);
        notes.push_back(attackName(kind) + ": " + figures.attack);
        if (figures.freshAnswered >= 0)
            notes.push_back(attackName(kind) + ": a new connection for each status read, " +
                            std::to_string(figures.freshAnswered) + " of " +
                            std::to_string(FreshConnections) + " answered");
    }
    if (names.isEmpty() || names.contains(QStringLiteral("replay")))
        printReplay(replayCase(parser.value(QStringLiteral("sim")), replayRows, replaySpeed));
    {
        SimProcess sim(parser.value(QStringLiteral("sim")),
                       parser.values(QStringLiteral("sim-arg")), openFiles);
        std::printf("\nBursts of %d connects at once, connections answered in the slowest time:",
                    BurstConnects);
        for (int burst = 0; burst < Bursts; ++burst) {
            const BurstFigures figures =
                connectBurst(sim.port(), BurstConnects, std::chrono::seconds(10));
            std::printf(" %d in %.1f ms;", figures.connected, figures.slowestMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        std::printf("\n");
    }
    {
        SimProcess sim(parser.value(QStringLiteral("sim")),
                       parser.values(QStringLiteral("sim-arg")) +
                           QStringList{QStringLiteral("--delay"), QString::number(PairDelayMs)},
                       openFiles);
        std::printf("A status read and an identification request back to back, reply delay %d "
                    "ms: both in after %.1f ms (median of %d).\n",
                    PairDelayMs, pipelinedPairMs(sim.port(), Pairs, ReplyTimeout), Pairs);
    }
    std::printf("\n");
    for (const std::string &note : notes)
        std::printf("- %s\n", note.c_str());
    return 0;
}
