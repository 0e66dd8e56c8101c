// SPDX-License-Identifier: GPL-3.0-or-later
#include "benchstart.h"

#include <cstdio>
#include <QCoreApplication>
#include <QThread>
#include <utility>

BenchCommandLine::BenchCommandLine(const QString &description, const QStringList &benchmarks,
                                   const QList<QCommandLineOption> &options)
    : all_(benchmarks)
{
    parser_.setApplicationDescription(description);
    parser_.addHelpOption();
    parser_.addOptions(options);
    parser_.addPositionalArgument(QStringLiteral("benchmark"),
                                  benchmarks.join(QStringLiteral(", ")) +
                                      QStringLiteral(" (default: all, in this order)."),
                                  QStringLiteral("[benchmark...]"));
}

void BenchCommandLine::process(const QCoreApplication &app)
{
    parser_.process(app);
    chosen_ = parser_.positionalArguments();
    for (const QString &name : std::as_const(chosen_))
        if (!all_.contains(name))
            qFatal("unknown benchmark %s", qPrintable(name));
    if (chosen_.isEmpty())
        chosen_ = all_;
}

int BenchCommandLine::positive(const QString &option) const
{
    bool ok = false;
    const int value = parser_.value(option).toInt(&ok);
    if (!ok || value <= 0)
        qFatal("--%s wants a positive number", qPrintable(option));
    return value;
}

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void printBenchHeading(const char *program, const QString &platform, const char *more)
{
    std::printf("%s: %d logical CPUs, Qt %s, platform %s%s\n", program, QThread::idealThreadCount(),
                qVersion(), qPrintable(platform), more);
}
