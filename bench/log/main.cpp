// SPDX-License-Identifier: GPL-3.0-or-later
// zd6152-log-bench: the data log's figures, off screen and over loopback.

#include "fonts.h"
#include "logbench.h"

#include <cstdio>
#include <QApplication>
#include <QCommandLineParser>
#include <QThread>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The data log: UI-thread lateness while logging, the writer's rows a second, a burst."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("seconds"), QStringLiteral("Seconds of refreshes per lateness setting."),
         QStringLiteral("n"), QStringLiteral("20")},
        {QStringLiteral("throughput-seconds"), QStringLiteral("Seconds of each throughput run."),
         QStringLiteral("n"), QStringLiteral("3")},
        {QStringLiteral("datagrams"), QStringLiteral("Datagrams in the burst."),
         QStringLiteral("n"), QStringLiteral("10000")},
    });
    parser.addPositionalArgument(
        QStringLiteral("benchmark"),
        QStringLiteral("lateness, throughput, burst (default: all, in this order)."),
        QStringLiteral("[benchmark...]"));
    parser.process(app);
    const QStringList all{QStringLiteral("lateness"), QStringLiteral("throughput"),
                          QStringLiteral("burst")};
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

    std::printf("zd6152-log-bench: %d logical CPUs, Qt %s, platform %s\n",
                QThread::idealThreadCount(), qVersion(),
                qPrintable(QGuiApplication::platformName()));
    if (chosen.contains(QStringLiteral("lateness")))
        benchLateness(number("seconds"));
    if (chosen.contains(QStringLiteral("throughput")))
        benchThroughput(number("throughput-seconds"));
    if (chosen.contains(QStringLiteral("burst")))
        benchBurst(number("datagrams"));
    return 0;
}
