// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The panel's command line: --help, --version, five options that pre-fill the first settings
// dialog, and --log, which starts the data log. A number option passes when the dialog's own test
// would let its box pass, so the dialog opens with values it could have delivered itself.

#include "basZD6152_sample01.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

struct StartRequest
{
    enum Action
    {
        Run,         // open the settings dialog with values
        ShowHelp,    // print helpText() on stdout, exit 0
        ShowVersion, // print message on stdout, exit 0
        Refuse       // print message on stderr, exit 2, start nothing
    };
    Action action = Run;
    QString message;
    StartValues values;
    QString logFile; // --log: the data log to start with, empty for none
};

class PanelCommandLine
{
public:
    PanelCommandLine();

    // The whole command line, read before any QApplication exists (it needs a display): Qt's
    // own options (-platform, -display, -style=..., ...) are left to it, and any other option
    // the panel does not know, or an argument that is no option's value, is refused.
    // arguments starts with the program's name.
    StartRequest read(const QStringList &arguments);

    // Needs a QCoreApplication, for the program's name.
    QString helpText() const;

private:
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
    QCommandLineOption host_;
    QCommandLineOption port_;
    QCommandLineOption interval_;
    QCommandLineOption timeOut_;
    QCommandLineOption eventPort_;
    QCommandLineOption log_;
};

// The process's arguments as Qt reads them, before any QCoreApplication exists.
QStringList rawArguments(int argc, char *argv[]);

// arguments without the options the QApplication takes for itself, with their values, as
// Qt 6 reads them: one or two dashes, the value as the next argument (or after '=' for
// -style, -stylesheet and -qmljsdebugger).
QStringList withoutQtOptions(const QStringList &arguments);
