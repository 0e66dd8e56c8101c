// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a benchmark program starts with: drawing off screen, the command line of one that runs
// named benchmarks (those named on it, or all of them when none is, always in the program's
// own order, and options of whole numbers), and the heading of its figures.

#include <QCommandLineParser>
#include <QStringList>

class QCoreApplication;

class BenchCommandLine
{
public:
    // `benchmarks` in the order they run; the help lists them so.
    BenchCommandLine(const QString &description, const QStringList &benchmarks,
                     const QList<QCommandLineOption> &options);

    // Reads the arguments; help, a bad option or an unknown benchmark ends the program.
    void process(const QCoreApplication &app);

    bool chosen(const QString &benchmark) const { return chosen_.contains(benchmark); }
    // An option's value, which must be a whole number above 0.
    int positive(const QString &option) const;
    const QCommandLineParser &parser() const { return parser_; }

private:
    QCommandLineParser parser_;
    QStringList all_;
    QStringList chosen_;
};

// Has the program draw off screen unless QT_QPA_PLATFORM says otherwise, so that its figures
// never depend on a desktop. Called before the QApplication exists.
void preferOffscreen();

// The line each program starts its figures with: its name, the CPUs, Qt and the platform.
void printBenchHeading(const char *program, const QString &platform, const char *more = "");
