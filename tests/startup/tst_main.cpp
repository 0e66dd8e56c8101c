// SPDX-License-Identifier: GPL-3.0-or-later
#include "basZD6152_sample01.h"
#include "commandline.h"
#include "frmSetEnv.h"
#include "tst_startup.h"

#include <functional>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Acts on the settings dialog once Main shows it modally.
void whenDialogShows(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("frmSetEnv"));
        act(dialog);
    });
}

void setSentinels()
{
    gHostIP = QStringLiteral("untouched");
    gRemotePort = gTimeOut = gEvtRcvPort = 11;
    gInterval = 11;
}

} // namespace

void TestMain::cancelRunsNoMainWindow()
{
    setSentinels();
    whenDialogShows([](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>("cmdCansel"), Qt::LeftButton);
    });
    bool ran = false;
    Main([&ran] { ran = true; });
    QVERIFY(!ran);
    QCOMPARE(gHostIP, QStringLiteral("untouched"));
    QCOMPARE(gRemotePort, 11);
    QCOMPARE(gInterval, qint16(11));
    QCOMPARE(gTimeOut, 11);
    QCOMPARE(gEvtRcvPort, 11);
}

void TestMain::okStoresTheDialogsValues()
{
    setSentinels();
    whenDialogShows([](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("txtRmtHost")->setText(QStringLiteral("127.0.0.1"));
        dialog->findChild<QLineEdit *>("txtInterval")->setText(QStringLiteral("40"));
        dialog->findChild<QLineEdit *>("txtTimeOut")->setText(QStringLiteral("1234"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
    });
    int runs = 0;
    bool dialogGone = false;
    Main([&] {
        ++runs;
        dialogGone = QApplication::topLevelWidgets().isEmpty() ||
                     std::none_of(QApplication::topLevelWidgets().cbegin(),
                                  QApplication::topLevelWidgets().cend(), [](QWidget *w) {
                                      return w->objectName() == QLatin1String("frmSetEnv");
                                  });
        // The settings are in place before the main window runs.
        QCOMPARE(gTimeOut, 1234);
    });
    QCOMPARE(runs, 1);
    QVERIFY(dialogGone);
    QCOMPARE(gHostIP, QStringLiteral("127.0.0.1"));
    QCOMPARE(gRemotePort, FactoryDefault::RemotePort);
    QCOMPARE(gInterval, qint16(40)); // stored as typed; polling applies its own limit
    QCOMPARE(gTimeOut, 1234);
    QCOMPARE(gEvtRcvPort, FactoryDefault::EvtRcvPort);
}

// The command line's values are in the boxes when the dialog opens, and OK delivers them.
void TestMain::startValuesFillTheBoxes()
{
    setSentinels();
    PanelCommandLine commandLine;
    const StartRequest request =
        commandLine.read({"zd6152-panel", "--host", "127.0.0.1", "--port", "1502", "--interval",
                          "2.5", "--timeout", "750", "--event-port", "20301"});
    QCOMPARE(request.action, StartRequest::Run);
    QStringList shown;
    whenDialogShows([&shown](QWidget *dialog) {
        for (const char *name :
             {"txtRmtHost", "txtRmtPort", "txtInterval", "txtTimeOut", "txtEvtRcvPort"})
            shown << dialog->findChild<QLineEdit *>(name)->text();
        QTest::mouseClick(dialog->findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
    });
    Main([] {}, request.values);
    QCOMPARE(shown, (QStringList{"127.0.0.1", "1502", "2", "750", "20301"}));
    QCOMPARE(gHostIP, QStringLiteral("127.0.0.1"));
    QCOMPARE(gRemotePort, 1502);
    QCOMPARE(gInterval, qint16(2));
    QCOMPARE(gTimeOut, 750);
    QCOMPARE(gEvtRcvPort, 20301);
}
