// SPDX-License-Identifier: GPL-3.0-or-later
// zd6152-views-bench: the figures of the trend view, the traffic view and the data log, fed
// with made-up refreshes (no unit and no network involved).

#include "benchstart.h"
#include "fonts.h"
#include "viewsbench.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    preferOffscreen();
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont());

    BenchCommandLine commandLine(
        QStringLiteral("Memory and costs of the trend view, the traffic view and the data log."),
        {QStringLiteral("logopen"), QStringLiteral("memory"), QStringLiteral("redraw"),
         QStringLiteral("recording")},
        {
            {QStringLiteral("repeat"), QStringLiteral("Redraws of the trend per range."),
             QStringLiteral("n"), QStringLiteral("20")},
            {QStringLiteral("refreshes"), QStringLiteral("Refreshes per setting."),
             QStringLiteral("n"), QStringLiteral("300")},
            {QStringLiteral("log-rows"), QStringLiteral("Rows of the log opened in the trend."),
             QStringLiteral("n"), QStringLiteral("86400")},
        });
    commandLine.process(app);

    printBenchHeading("zd6152-views-bench", QGuiApplication::platformName());
    // The log's figures first, then memory, while the process has touched little else.
    if (commandLine.chosen(QStringLiteral("logopen")))
        benchLogOpen(commandLine.positive(QStringLiteral("log-rows")));
    if (commandLine.chosen(QStringLiteral("memory")))
        benchViewsMemory();
    if (commandLine.chosen(QStringLiteral("redraw")))
        benchTrendRedraw(commandLine.positive(QStringLiteral("repeat")));
    if (commandLine.chosen(QStringLiteral("recording")))
        benchRecordingCost(commandLine.positive(QStringLiteral("refreshes")));
    std::fflush(stdout);
    return 0;
}
