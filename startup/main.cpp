// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"
#include "appidentity.h"
#include "basZD6152_sample01.h"
#include "commandline.h"
#include "fonts.h"
#include "frmMain.h"
#include "modbuszd6152.h"
#include "platformkeystore.h"
#include "qttranslation.h"
#include "views.h"

#include <cstdio>
#include <QApplication>

namespace {

// Ends the program for a request that starts nothing: 0 after help or version, 2 after a
// refused command line.
int finish(const StartRequest &request, const PanelCommandLine &commandLine)
{
    switch (request.action) {
    case StartRequest::ShowHelp:
        std::fputs(qPrintable(commandLine.helpText()), stdout);
        return 0;
    case StartRequest::ShowVersion:
        std::printf("%s\n", qPrintable(request.message));
        return 0;
    default:
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     qPrintable(request.message));
        return 2;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    setApplicationIdentity();
    // Help, the version and a refused command line need no display: the whole command line is
    // read before the QApplication, which needs one, exists.
    PanelCommandLine commandLine;
    const StartRequest request = commandLine.read(rawArguments(argc, argv));
    if (request.action == StartRequest::ShowHelp) {
        const QCoreApplication app(argc, argv);
        return finish(request, commandLine);
    }
    if (request.action != StartRequest::Run)
        return finish(request, commandLine);

    QApplication app(argc, argv);
    setDesktopIdentity();
    installQtJapanese(app);
    QApplication::setFont(defaultWindowFont());
    const std::unique_ptr<KeyStore> keyStore = makePlatformKeyStore();
    Main(
        [&keyStore, &request] {
            auto component = std::make_unique<ModbusZD6152>();
            ModbusZD6152 &unit = *component;
            // File > Exit leaves every event loop at once; Main and main() then return.
            frmMain window(std::move(component), *keyStore, [] { QCoreApplication::exit(0); });
            unit.setExchangeObserver(
                [&window](const Exchange &exchange) { window.recordExchange(exchange); });
            if (!request.logFile.isEmpty()) {
                // A log that cannot start is said on standard error too; the window says it
                // in its notice once it is shown.
                const QMetaObject::Connection said =
                    QObject::connect(&window.views(), &Views::logFailed, [](const QString &line) {
                        std::fprintf(stderr, "%s: --log: %s\n",
                                     qPrintable(QCoreApplication::applicationName()),
                                     qPrintable(line));
                    });
                window.startDataLog(request.logFile);
                QObject::disconnect(said);
            }
            // The application's one event loop runs while the window is shown; closing the
            // window ends it, as File > Exit does.
            QObject::connect(&window, &frmMain::closed, &QCoreApplication::quit);
            window.showModal();
            QApplication::exec();
        },
        request.values);
    return 0;
}
