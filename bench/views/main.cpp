// SPDX-License-Identifier: GPL-3.0-or-later
// zd6152-views-bench: the figures of the trend view, the traffic view and the data log, fed
// with made-up refreshes (no unit and no network involved).

#include "fonts.h"
#include "viewsbench.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Memory and costs of the trend view, the traffic view and the data log."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("repeat"), QStringLiteral("Redraws of the trend per range."),
         QStringLiteral("n"), QStringLiteral("20")},
        {QStringLiteral("refreshes"), QStringLiteral("Refreshes per setting."), QStringLiteral("n"),
         QStringLiteral("300")},
        {QStringLiteral("log-rows"), QStringLiteral("Rows of the log opened in the trend."),
         QStringLiteral("n"), QStringLiteral("86400")},
    });
    parser.addPositionalArgument(
        QStringLiteral("benchmark"),
        QStringLiteral("logopen, memory, redraw, recording (default: all, in this order)."),
        QStringLiteral("[benchmark...]"));
    parser.process(app);
    const QStringList all{QStringLiteral("logopen"), QStringLiteral("memory"),
                          QStringLiteral("redraw"), QStringLiteral("recording")};
    QStringList chosen = parser.positionalArguments();
    for (const QString &name : chosen)
        if (!all.contains(name))
            qFatal("unknown benchmark %s", qPrintable(name));
    if (chosen.isEmpty())
        chosen = all;
    auto number = [&](const char *option) {
        bool ok = false;
        const int value = parser.value(QLatin1String(option)).toInt(&ok);
        if (!ok || value <= 0)
            qFatal("--%s wants a positive number", option);
        return value;
    };

    std::printf("zd6152-views-bench: %d logical CPUs, Qt %s, platform %s\n",
                QThread::idealThreadCount(), qVersion(),
                qPrintable(QGuiApplication::platformName()));
    // The log's figures first, then memory, while the process has touched little else.
    if (chosen.contains(QStringLiteral("logopen")))
        benchLogOpen(number("log-rows"));
    if (chosen.contains(QStringLiteral("memory")))
        benchViewsMemory();
    if (chosen.contains(QStringLiteral("redraw")))
        benchTrendRedraw(number("repeat"));
    if (chosen.contains(QStringLiteral("recording")))
        benchRecordingCost(number("refreshes"));
    std::fflush(stdout);
    return 0;
}
