// SPDX-License-Identifier: GPL-3.0-or-later
// The panel on the real component against a unit that accepts and never answers, with a long
// timeout: 状態取得 is clicked, and while its call waits File > Exit is chosen. The program
// must end then, printing the status line the abandoned refresh left as the window went; the
// test that runs it reads the exit status and that line.

#include "basZD6152_sample01.h"
#include "frmMain.h"
#include "modbuszd6152.h"
#include "panel.h"

#include <cstdio>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTcpServer deaf;
    if (!deaf.listen(QHostAddress::LocalHost))
        return 3;
    setLoopbackSettings(deaf.serverPort(), 60000);
    NoKeyStore keyStore;
    QString status;
    {
        frmMain window(std::make_unique<ModbusZD6152>(), keyStore,
                       [] { QCoreApplication::exit(0); });
        const auto *statusLine = window.findChild<QLabel *>(QStringLiteral("Panels(1)"));
        QObject::connect(&window, &frmMain::refreshFailed,
                         [&status, statusLine] { status = statusLine->text(); });
        QTimer::singleShot(0, &window, [&window] {
            window.findChild<QPushButton *>(QStringLiteral("cmdGet"))->click();
        });
        QTimer::singleShot(300, &window, [&window] {
            window.findChild<QAction *>(QStringLiteral("mnuFileEnd"))->trigger();
        });
        QObject::connect(&window, &frmMain::closed, &QCoreApplication::quit);
        window.showModal();
        QApplication::exec();
    }
    std::printf("%s\n", status.toUtf8().constData());
    return 0;
}
