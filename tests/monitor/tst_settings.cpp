// SPDX-License-Identifier: GPL-3.0-or-later
#include "basZD6152_sample01.h"
#include "eventsocket.h"
#include "frmSetEnv.h"
#include "panel.h"
#include "tst_monitor.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

namespace {

// The box is found by its object name and used without a null check, so the name must match a
// QLineEdit in the dialog. The dialog has to be open, which is why callers do this inside the
// changeSettings callback.
void type(frmSetEnv &dialog, const char *box, const QString &text)
{
    dialog.findChild<QLineEdit *>(QLatin1String(box))->setText(text);
}

QString boxText(frmSetEnv &dialog, const char *box)
{
    return dialog.findChild<QLineEdit *>(QLatin1String(box))->text();
}

// allWidgets also lists hidden widgets, so this tells whether a dialog object still exists, not
// whether it can be seen. A dialog that was merely hidden would still count as loaded.
bool settingsDialogLoaded()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return std::any_of(widgets.cbegin(), widgets.cend(),
                       [](QWidget *w) { return w->objectName() == QLatin1String("frmSetEnv"); });
}

// A test that compares the status line with connectLine calls this first, since the vendor, model
// and version in that line are these three answers.
void scriptIdentification(FakeZD6152 &unit)
{
    unit.results[QStringLiteral("DevInfo1")] = QStringLiteral("Vendor");
    unit.results[QStringLiteral("DevInfo2")] = QStringLiteral("ZD6152");
    unit.results[QStringLiteral("DevInfo3")] = QStringLiteral("1.2");
}

// The three scripted DevInfo answers in order, with two spaces between them.
const QString connectLine = QStringLiteral("CONNECT ZD6152   Vendor  ZD6152  1.2");

// The first entry is the read that fills the dialog when it opens, and the rest follow OK:
// timeout, address, Connect, identification. The order matters, because the failure test cuts this
// list after the call that fails.
QStringList reconnectCalls(qint32 timeOut)
{
    return {"TimeOut()",         QStringLiteral("TimeOut(%1)").arg(timeOut),
            "HostIP(127.0.0.1)", "HostPort(20000)",
            "Connect",           "DevInfo1",
            "DevInfo2",          "DevInfo3"};
}

// The datagram is handed to the system before the local socket goes, but it reaches the panel
// through its event loop. Callers therefore wait with QTRY_COMPARE instead of checking at once.
void send(quint16 port, const QByteArray &payload)
{
    QUdpSocket sender;
    sender.writeDatagram(payload, QHostAddress::LocalHost, port);
}

} // namespace

// Values that differ from the current ones are typed before Cancel, so one that was stored by
// mistake would show up in the globals checked afterwards.
void TestSettingsChange::cancelResumesPollingAndChangesNothing()
{
    Panel panel;
    panel.toggleTimer();
    panel.find<QLabel>("Panels(1)")->setText("before");
    const quint16 port = panel.socket()->localPort();
    // Drops the calls made so far, so that the later comparison covers the dialog alone.
    panel.unit.calls.clear();
    bool pausedWhileOpen = false;
    const bool shown = panel.changeSettings(
        [&](frmSetEnv &dialog) {
            // Sampled inside the callback, as this state exists just while the dialog is open: the
            // menu item is unchecked and the timer stopped, yet the event socket stays bound to
            // its port.
            pausedWhileOpen = !panel.action("mnuSetupTimer")->isChecked() &&
                              !panel.timer()->isActive() && panel.socket()->localPort() == port;
            type(dialog, "txtInterval", "7");
            type(dialog, "txtRmtPort", "1");
            type(dialog, "txtEvtRcvPort", "1");
        },
        false);
    QVERIFY(shown);
    QVERIFY(pausedWhileOpen);
    QVERIFY(!settingsDialogLoaded());
    // Opening the dialog reads the timeout; after Cancel nothing is put and no Connect follows.
    QCOMPARE(panel.unit.calls, QStringList{"TimeOut()"});
    QVERIFY(panel.action("mnuSetupTimer")->isChecked());
    QVERIFY(panel.timer()->isActive());
    // The interval is held in seconds and the timer runs in milliseconds: 3 becomes 3000.
    QCOMPARE(panel.timer()->interval(), 3000);
    QCOMPARE(panel.statusLine(), QStringLiteral("before"));
    QCOMPARE(gInterval, qint16(3));
    QCOMPARE(gRemotePort, 20000);
    QCOMPARE(gEvtRcvPort, qint32(port));
    QCOMPARE(panel.socket()->localPort(), port);
}

// OK reconnects even when no box was edited. Polling was off before the dialog opened, so it has
// to be off afterwards too.
void TestSettingsChange::okWithoutChangesReconnects()
{
    Panel panel;
    scriptIdentification(panel.unit);
    panel.find<QLabel>("Panels(1)")->setText("before");
    const quint16 port = panel.socket()->localPort();
    panel.unit.calls.clear();
    QVERIFY(panel.changeSettings({}, true));
    QVERIFY(!settingsDialogLoaded());
    QCOMPARE(panel.unit.calls, reconnectCalls(5000));
    QCOMPARE(panel.statusLine(), connectLine);
    QCOMPARE(panel.socket()->localPort(), port);
    QVERIFY(!panel.action("mnuSetupTimer")->isChecked());
    QVERIFY(!panel.timer()->isActive());
    // An unchanged port number does not prove that the socket still receives, so a real datagram
    // is sent to it.
    send(port, "still listening");
    QTRY_COMPARE(panel.text("Text6"), QStringLiteral("still listening"));
}

// The timeout box is filled from the unit's TimeOut, not from gTimeOut. Typing 1234 reaches the
// unit, while the global stays at 5000 throughout.
void TestSettingsChange::timeoutComesFromTheComponent()
{
    Panel panel;
    QString firstShown;
    QVERIFY(panel.changeSettings(
        [&](frmSetEnv &dialog) {
            firstShown = boxText(dialog, "txtTimeOut");
            type(dialog, "txtTimeOut", "1234");
        },
        true));
    QCOMPARE(firstShown, QStringLiteral("5000"));
    QCOMPARE(gTimeOut, 5000);
    QVERIFY(panel.unit.calls.contains("TimeOut(1234)"));

    // A second opening shows 1234, the value put by the first OK, although gTimeOut still says
    // 5000.
    QString secondShown;
    panel.changeSettings([&](frmSetEnv &dialog) { secondShown = boxText(dialog, "txtTimeOut"); },
                         false);
    QCOMPARE(secondShown, QStringLiteral("1234"));
    QCOMPARE(gTimeOut, 5000);

    // A fractional timeout is shown as a whole number, and the half does not go up: 2.5 appears as
    // 2, not 3.
    panel.unit.results[QStringLiteral("TimeOut()")] = 2.5;
    QString roundedShown;
    panel.changeSettings([&](frmSetEnv &dialog) { roundedShown = boxText(dialog, "txtTimeOut"); },
                         false);
    QCOMPARE(roundedShown, QStringLiteral("2"));
}

// The rows 32 and 33 stand on either side of the qint16 limit of 32767 once turned into
// milliseconds: 32 * 1000 = 32000 fits, 33 * 1000 = 33000 does not. The period column is compared
// just for rows with checked set, so its 0 in the last two rows is a filler.
void TestSettingsChange::okResumesPollingWithTheNewInterval_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("period");
    QTest::newRow("10") << "10" << true << true << 10000;
    QTest::newRow("32") << "32" << true << true << 32000;
    QTest::newRow("0: checked, no ticks") << "0" << true << false << 0;
    QTest::newRow("33: polling stays off") << "33" << false << false << 0;
    QTest::newRow("-1: polling stays off") << "-1" << false << false << 0;
}

// Polling is switched on before the dialog opens, so OK has something to resume. With polling off
// the interval would merely be stored, as the next test shows.
void TestSettingsChange::okResumesPollingWithTheNewInterval()
{
    QFETCH(QString, interval);
    QFETCH(bool, checked);
    QFETCH(bool, active);
    QFETCH(int, period);
    Panel panel;
    scriptIdentification(panel.unit);
    panel.toggleTimer();
    QVERIFY(panel.changeSettings([&](frmSetEnv &dialog) { type(dialog, "txtInterval", interval); },
                                 true));
    // The typed interval is stored in every row, including 33 and -1, with which polling cannot
    // resume.
    QCOMPARE(gInterval, qint16(interval.toInt()));
    QCOMPARE(panel.action("mnuSetupTimer")->isChecked(), checked);
    QCOMPARE(panel.timer()->isActive(), active);
    if (checked) {
        QCOMPARE(panel.timer()->interval(), period);
        QCOMPARE(panel.statusLine(), connectLine);
    } else {
        // When polling cannot resume, the error replaces the connect line on the status line; the
        // program goes on, as the endProgramCalls check below confirms.
        QVERIFY2(panel.statusLine().startsWith(QStringLiteral("エラー：'")),
                 qPrintable(panel.statusLine()));
    }
    QVERIFY(!settingsDialogLoaded());
    QCOMPARE(panel.endProgramCalls, 0);
}

// OK stores the interval but leaves the timer stopped. The new value takes effect when the timer
// item is next switched on: 10 gives 10000 ms.
void TestSettingsChange::withPollingOffANewIntervalWaitsForTheTimerItem()
{
    Panel panel;
    QVERIFY(
        panel.changeSettings([](frmSetEnv &dialog) { type(dialog, "txtInterval", "10"); }, true));
    QCOMPARE(gInterval, qint16(10));
    QVERIFY(!panel.action("mnuSetupTimer")->isChecked());
    QVERIFY(!panel.timer()->isActive());
    panel.toggleTimer();
    QVERIFY(panel.timer()->isActive());
    QCOMPARE(panel.timer()->interval(), 10000);
}

void TestSettingsChange::okKeepsTheValuesOnShow()
{
    Panel panel;
    scriptIdentification(panel.unit);
    // Gives the six counters different values, 101 to 106, so that a label cleared or swapped by
    // the reconnect changes the list compared below.
    for (int c = 1; c <= 6; ++c)
        panel.unit.results[QStringLiteral("GetDiCnt(%1)").arg(c)] = 100 + c;
    panel.unit.results[QStringLiteral("GetPwm(3)")] = 77;
    panel.refresh();
    QStringList before;
    for (const QString &name : valueLabelNames() + boxNames())
        before << panel.text(name);
    // The refresh above has filled the call list; without this the check that GetStatus is absent
    // would look at the wrong calls.
    panel.unit.calls.clear();
    QVERIFY(panel.changeSettings({}, true));
    QStringList after;
    for (const QString &name : valueLabelNames() + boxNames())
        after << panel.text(name);
    QCOMPARE(after, before);
    // Slider 5 belongs to GetPwm(3), scripted above as 77.
    QCOMPARE(panel.slider(5)->value(), 77);
    QVERIFY(!panel.unit.calls.contains("GetStatus"));
    QCOMPARE(panel.statusLine(), connectLine);
}

void TestSettingsChange::newEventPortMovesTheSocket()
{
    Panel panel;
    const quint16 oldPort = panel.socket()->localPort();
    const quint16 newPort = freeUdpPort();
    // With equal ports the rest of the test would pass without the socket having moved.
    QVERIFY(newPort != oldPort);
    QVERIFY(panel.changeSettings(
        [&](frmSetEnv &dialog) { type(dialog, "txtEvtRcvPort", QString::number(newPort)); }, true));
    QCOMPARE(gEvtRcvPort, qint32(newPort));
    QCOMPARE(panel.socket()->localPort(), newPort);

    // The box holds one text at a time, so each change is recorded. A datagram from the old port
    // might otherwise appear and be overwritten before the final check.
    QStringList shown;
    QObject::connect(panel.find<QPlainTextEdit>("Text6"), &QPlainTextEdit::textChanged,
                     [&] { shown << panel.text("Text6"); });
    send(oldPort, "to the old port");
    send(newPort, "to the new port");
    QTRY_COMPARE(panel.text("Text6"), QStringLiteral("to the new port"));
    // A second round through the event loop gives a datagram wrongly taken from the old port time
    // to reach the list.
    send(newPort, "last");
    QTRY_COMPARE(panel.text("Text6"), QStringLiteral("last"));
    QVERIFY2(!shown.contains("to the old port"), qPrintable(shown.join(u'|')));
}

void TestSettingsChange::failuresAreShownAndUnloadTheDialog_data()
{
    // Polling is on; the operator types interval 4 and a new event port, then OK.
    QTest::addColumn<QString>("failOn");
    QTest::addColumn<bool>("portInUse");
    // The value changeSettings must return: false when the failure comes before the dialog can be
    // shown.
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("calls"); // how many of reconnectCalls(5000) were made
    QTest::addColumn<bool>("intervalStored");
    QTest::addColumn<bool>("portStored");
    QTest::addColumn<QString>("socket"); // "old", "new" or "closed"
    // Fails while the dialog is being filled, so nothing typed is stored and the old socket stays.
    QTest::newRow("reading TimeOut")
        << "TimeOut()" << false << false << 1 << false << false << "old";
    // The interval is stored before the timeout is put and the event port after it, so a failure
    // here leaves the first new and the second old.
    QTest::newRow("putting TimeOut")
        << "TimeOut(5000)" << false << true << 2 << true << false << "old";
    // failOn is empty because the socket fails here, not the unit. The old socket has been given
    // up by then and the new bind fails, which leaves it closed. HostIP is not reached, hence 2
    // calls.
    QTest::newRow("event port in use")
        << QString() << true << true << 2 << true << true << "closed";
    // The failing call is itself recorded, so the count is its place in reconnectCalls: HostIP is
    // third, Connect fifth, DevInfo2 seventh.
    QTest::newRow("HostIP") << "HostIP(127.0.0.1)" << false << true << 3 << true << true << "new";
    QTest::newRow("Connect") << "Connect" << false << true << 5 << true << true << "new";
    QTest::newRow("DevInfo2") << "DevInfo2" << false << true << 7 << true << true << "new";
}

void TestSettingsChange::failuresAreShownAndUnloadTheDialog()
{
    QFETCH(QString, failOn);
    QFETCH(bool, portInUse);
    QFETCH(bool, shown);
    QFETCH(int, calls);
    QFETCH(bool, intervalStored);
    QFETCH(bool, portStored);
    QFETCH(QString, socket);
    QUdpSocket holder;
    // DontShareAddress makes the port exclusive, so the panel cannot bind it while holder lives.
    // Port 0 lets the system choose a free one.
    QVERIFY(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
    Panel panel;
    panel.toggleTimer();
    const quint16 oldPort = panel.socket()->localPort();
    const quint16 newPort = portInUse ? holder.localPort() : freeUdpPort();
    panel.unit.failOn = failOn;
    panel.unit.calls.clear();
    QCOMPARE(panel.changeSettings(
                 [&](frmSetEnv &dialog) {
                     type(dialog, "txtInterval", "4");
                     type(dialog, "txtEvtRcvPort", QString::number(newPort));
                 },
                 true),
             shown);

    QCOMPARE(panel.unit.calls, reconnectCalls(5000).mid(0, calls));
    // An empty failOn marks the row with the port in use. Its message comes from the socket, so
    // just the prefix is compared; the other rows expect the line scripted by the fake unit.
    if (failOn.isEmpty())
        QVERIFY2(panel.statusLine().startsWith(QStringLiteral("エラー：'")),
                 qPrintable(panel.statusLine()));
    else
        QCOMPARE(panel.statusLine(), scriptedErrorLine());
    QVERIFY(!settingsDialogLoaded());
    QCOMPARE(gInterval, qint16(intervalStored ? 4 : 3));
    QCOMPARE(gEvtRcvPort, qint32(portStored ? newPort : oldPort));
    QCOMPARE(gTimeOut, 5000);
    // An unbound socket reports local port 0, which stands for "closed".
    const quint16 bound = socket == "old" ? oldPort : socket == "new" ? newPort : 0;
    QCOMPARE(panel.socket()->localPort(), bound);
    // Polling was on before the dialog and comes back after each failure, at whichever interval is
    // stored by then: 4000 ms or 3000 ms.
    QVERIFY(panel.action("mnuSetupTimer")->isChecked());
    QVERIFY(panel.timer()->isActive());
    QCOMPARE(panel.timer()->interval(), gInterval * 1000);
    QCOMPARE(panel.endProgramCalls, 0);
}
