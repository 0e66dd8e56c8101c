// SPDX-License-Identifier: GPL-3.0-or-later
// The main window while a component call waits for the unit: the event loop runs, so ticks,
// clicks, menus and datagrams arrive meanwhile. Commands wait their turn, ticks are skipped,
// menus and the event box act at once.

#include "basZD6152_sample01.h"
#include "eventbox.h"
#include "eventsocket.h"
#include "frmSetEnv.h"
#include "panel.h"
#include "tst_monitor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

namespace {
QStringList relayCommand(const QString &setDo)
{
    return {setDo, "GetDo(1)", "GetDo(2)", "GetDo(3)", "GetDo(4)"};
}
} // namespace

void TestLiveWindow::tickDuringAPendingCommandIsSkipped()
{
    Panel panel;
    panel.unit.calls.clear();
    panel.holdCall("GetStatus", [&] {
        frmMainTestAccess::tick(panel.window);
        frmMainTestAccess::tick(panel.window);
    });
    frmMainTestAccess::tick(panel.window);
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh());

    panel.unit.calls.clear();
    panel.holdCall("SetDo(1, -1, -1, -1)", [&] { frmMainTestAccess::tick(panel.window); });
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(0)"), Qt::LeftButton);
    QCOMPARE(panel.unit.calls, relayCommand("SetDo(1, -1, -1, -1)"));
}

// Clicks, a slider step and a second refresh given while a refresh waits are not sent then;
// afterwards each runs once, whole, in the order given.
void TestLiveWindow::commandsGivenMeanwhileRunAfterItInOrder()
{
    Panel panel;
    panel.unit.calls.clear();
    QStringList whileHeld;
    QSlider *slider = panel.slider(4);
    panel.holdCall("GetStatus", [&] {
        QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(2)"), Qt::LeftButton);
        QTest::keyClick(slider, Qt::Key_Up);
        QTest::keyClick(slider, Qt::Key_Up);
        QTest::mouseClick(panel.find<QPushButton>("cmdDoOff(0)"), Qt::LeftButton);
        frmMainTestAccess::tick(panel.window);
        whileHeld = panel.unit.calls;
    });
    frmMainTestAccess::tick(panel.window); // a polled refresh, so 状態取得 can be clicked too
    QCOMPARE(whileHeld, QStringList{"GetStatus"});

    const QStringList expected = FakeZD6152::fullRefresh() + relayCommand("SetDo(-1, -1, 1, -1)") +
                                 QStringList{"SetPwm(-1, 1, -1)", "SetPwm(-1, 2, -1)"} +
                                 relayCommand("SetDo(0, -1, -1, -1)");
    QCOMPARE(panel.unit.calls, expected);
    QCOMPARE(slider->value(), 2);

    // 状態取得 during a polled refresh: a manual refresh follows, which moves the sliders.
    panel.unit.calls.clear();
    panel.unit.results["GetPwm(2)"] = 700;
    panel.holdCall("GetStatus", [&] { panel.refresh(); });
    frmMainTestAccess::tick(panel.window);
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh() + FakeZD6152::fullRefresh());
    QCOMPARE(slider->value(), 700);
    QVERIFY(panel.find<QPushButton>("cmdGet")->isEnabled());
}

// Setup > Environment chosen during a refresh opens its dialog once the refresh has ended.
void TestLiveWindow::settingsChangeMeanwhileOpensAfterIt()
{
    Panel panel;
    panel.unit.calls.clear();
    bool dialogDuringHold = true;
    panel.holdCall("GetStatus", [&] {
        panel.action("mnuSetupEnv")->trigger();
        dialogDuringHold = QApplication::activeModalWidget() != nullptr;
    });
    QString shownAfter;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<frmSetEnv *>(QApplication::activeModalWidget())) {
            answer.stop();
            shownAfter = panel.unit.calls.join(u' ');
            QTest::mouseClick(dialog->findChild<QPushButton *>("cmdCansel"), Qt::LeftButton);
        }
    });
    answer.start(10);
    frmMainTestAccess::tick(panel.window);
    QVERIFY(!dialogDuringHold);
    QCOMPARE(shownAfter, (FakeZD6152::fullRefresh() << "TimeOut()").join(u' '));
}

void TestLiveWindow::datagramMeanwhileIsShownAtOnce()
{
    Panel panel;
    QUdpSocket sender;
    QString shownWhileHeld;
    panel.holdCall("SetDo(-1, 1, -1, -1)", [&] {
        sender.writeDatagram("relay event", QHostAddress::LocalHost, panel.socket()->localPort());
        QTRY_COMPARE(panel.text("Text6"), QStringLiteral("relay event"));
        shownWhileHeld = panel.text("Text6");
    });
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(1)"), Qt::LeftButton);
    QCOMPARE(shownWhileHeld, QStringLiteral("relay event"));
}

// Setup > Timer switches polling at once; File > Exit ends the program and drops the commands
// that were waiting.
void TestLiveWindow::menusActMeanwhile()
{
    Panel panel;
    gInterval = 1;
    panel.unit.calls.clear();
    bool pollingSwitchedOn = false;
    panel.holdCall("GetStatus", [&] {
        panel.toggleTimer();
        pollingSwitchedOn = panel.timer()->isActive();
        panel.toggleTimer();
        QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(3)"), Qt::LeftButton);
        panel.action("mnuFileEnd")->trigger();
    });
    panel.refresh();
    QVERIFY(pollingSwitchedOn);
    QVERIFY(!panel.timer()->isActive());
    QCOMPARE(panel.endProgramCalls, 1);
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh());
}

// The largest datagram: only its start is laid out, but a copy of the box is the whole text.
void TestLiveWindow::longDatagramIsCutButCopiedWhole()
{
    Panel panel;
    auto *box = panel.find<EventBox>("Text6");
    QString datagram;
    for (int i = 0; i < 65507; ++i)
        datagram += QChar(u'a' + i % 26);
    QUdpSocket sender;
    sender.writeDatagram(datagram.toLatin1(), QHostAddress::LocalHost, panel.socket()->localPort());
    QTRY_COMPARE(box->fullText(), datagram);
    const QString shown = box->toPlainText();
    QCOMPARE(shown, datagram.left(EventBox::ShownLength) + QChar(0x2026));

    box->selectAll();
    box->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), datagram);
    QTextCursor middle = box->textCursor();
    middle.setPosition(10);
    middle.setPosition(20, QTextCursor::KeepAnchor);
    box->setTextCursor(middle);
    box->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), datagram.mid(10, 10));

    // What the operator types stays the box's own text until the next datagram.
    box->setFocus();
    QTest::keyClicks(box, "x");
    QCOMPARE(box->fullText(), box->toPlainText());
}
