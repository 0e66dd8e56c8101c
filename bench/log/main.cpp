// SPDX-License-Identifier: GPL-3.0-or-later
// zd6152-log-bench: the data log's figures, off screen and over loopback.

#include "benchstart.h"
#include "fonts.h"
#include "logbench.h"

#include <cstdio>
#include <QApplication>

// Runs the data log's benchmarks one after another in a single process, as the command line
// chooses them. The platform is settled first, then the application and its font, and only then
// are the arguments read and the chosen benchmarks run. Each benchmark gets its length or size
// from an option of its own.
int main(int argc, char *argv[])
{
    // Must come before QApplication, which loads its platform plugin while it is constructed.
    preferOffscreen();
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont());

    BenchCommandLine commandLine(
        QStringLiteral(
            "The data log: UI-thread lateness while logging, the writer's rows a second, a burst."),
        {QStringLiteral("lateness"), QStringLiteral("throughput"), QStringLiteral("burst")},
        {
            {QStringLiteral("seconds"),
             QStringLiteral("Seconds of refreshes per lateness setting."), QStringLiteral("n"),
             QStringLiteral("20")},
            {QStringLiteral("throughput-seconds"),
             QStringLiteral("Seconds of each throughput run."), QStringLiteral("n"),
             QStringLiteral("3")},
            {QStringLiteral("datagrams"), QStringLiteral("Datagrams in the burst."),
             QStringLiteral("n"), QStringLiteral("10000")},
        });
    commandLine.process(app);

    // Names the platform actually in use, as the lateness figures depend on it.
    printBenchHeading("zd6152-log-bench", QGuiApplication::platformName());
    if (commandLine.chosen(QStringLiteral("lateness")))
        benchLateness(commandLine.positive(QStringLiteral("seconds")));
    if (commandLine.chosen(QStringLiteral("throughput")))
        benchThroughput(commandLine.positive(QStringLiteral("throughput-seconds")));
    if (commandLine.chosen(QStringLiteral("burst")))
        benchBurst(commandLine.positive(QStringLiteral("datagrams")));
    return 0;
}
