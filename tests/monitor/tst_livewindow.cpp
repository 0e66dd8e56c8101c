// SPDX-License-Identifier: GPL-3.0-or-later
// The main window while a component call waits for the unit: the event loop runs, so ticks,
// clicks, keys, menus and datagrams arrive meanwhile. Each reaches the control it was given to;
// commands wait their turn (the latest per target), ticks are skipped, menus and the event box
// act at once.

#include "basZD6152_sample01.h"
#include "eventbox.h"
#include "eventsocket.h"
#include "failure.h"
#include "failurenumbers.h"
#include "frmSetEnv.h"
#include "panel.h"
#include "tst_monitor.h"

#include <memory>
#include <QAbstractButton>
#include <QAbstractSlider>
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
    panel.holdCall("GetStatus");
    frmMainTestAccess::tick(panel.window);
    frmMainTestAccess::tick(panel.window);
    frmMainTestAccess::tick(panel.window);
    panel.release();
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh());

    panel.unit.calls.clear();
    panel.holdCall("SetDo(1, -1, -1, -1)");
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(0)"), Qt::LeftButton);
    frmMainTestAccess::tick(panel.window);
    panel.release();
    QCOMPARE(panel.unit.calls, relayCommand("SetDo(1, -1, -1, -1)"));
}

// Clicks, slider steps and a second refresh given while a refresh waits are not sent then;
// afterwards each target's latest command runs once, whole, in the order first given.
void TestLiveWindow::commandsGivenMeanwhileRunAfterItInOrder()
{
    Panel panel;
    panel.unit.calls.clear();
    QSlider *slider = panel.slider(4);
    panel.holdCall("GetStatus");
    frmMainTestAccess::tick(panel.window); // a polled refresh, so 状態取得 can be clicked too
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(2)"), Qt::LeftButton);
    QTest::keyClick(slider, Qt::Key_Up);
    QTest::keyClick(slider, Qt::Key_Up);
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOff(0)"), Qt::LeftButton);
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOff(2)"), Qt::LeftButton);
    frmMainTestAccess::tick(panel.window);
    QCOMPARE(panel.unit.calls, QStringList{"GetStatus"});
    panel.release();

    const QStringList expected = FakeZD6152::fullRefresh() + relayCommand("SetDo(-1, -1, 0, -1)") +
                                 QStringList{"SetPwm(-1, 2, -1)"} +
                                 relayCommand("SetDo(0, -1, -1, -1)");
    QCOMPARE(panel.unit.calls, expected);
    QCOMPARE(slider->value(), 2);

    // 状態取得 during a polled refresh: one manual refresh follows, however often it is
    // clicked, and it moves the sliders.
    panel.unit.calls.clear();
    panel.unit.results["GetPwm(2)"] = 700;
    panel.holdCall("GetStatus");
    frmMainTestAccess::tick(panel.window);
    for (int i = 0; i < 3; ++i)
        panel.refresh();
    panel.release();
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh() + FakeZD6152::fullRefresh());
    QCOMPARE(slider->value(), 700);
    QVERIFY(panel.find<QPushButton>("cmdGet")->isEnabled());
}

void TestLiveWindow::secondKeyOnGetStatusCommandsNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// The disabled 状態取得 gives the keyboard focus to no output control, so a second press of
// the key that started the refresh commands nothing; the focus comes back at the end.
void TestLiveWindow::secondKeyOnGetStatusCommandsNothing()
{
    QFETCH(int, key);
    Panel panel;
    auto *cmdGet = panel.find<QPushButton>("cmdGet");
    QCOMPARE(QApplication::focusWidget(), cmdGet);
    panel.unit.calls.clear();
    panel.holdCall("GetStatus");
    QTest::keyClick(cmdGet, Qt::Key(key));
    QVERIFY(!cmdGet->isEnabled());
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(!qobject_cast<QAbstractButton *>(focus) && !qobject_cast<QAbstractSlider *>(focus));
    QTest::keyClick(focus, Qt::Key(key));
    QTest::keyClick(focus, Qt::Key_Space);
    panel.release();
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh());
    QCOMPARE(QApplication::focusWidget(), cmdGet);
}

// Moved by the operator during the refresh, the focus stays where it was moved to.
void TestLiveWindow::focusMovedDuringARefreshStaysMoved()
{
    Panel panel;
    auto *slider = panel.slider(3);
    panel.holdCall("GetStatus");
    QTest::keyClick(panel.find<QPushButton>("cmdGet"), Qt::Key_Space);
    slider->setFocus(Qt::TabFocusReason);
    panel.release();
    QCOMPARE(QApplication::focusWidget(), slider);
}

void TestLiveWindow::grooveClickIsOneStep_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("during a held call") << true;
    QTest::newRow("with nothing pending") << false;
}

// A click on the groove (press, release) is one page step and one command; nothing moves
// after the release, however long the unit takes.
void TestLiveWindow::grooveClickIsOneStep()
{
    QFETCH(bool, held);
    Panel panel;
    QSlider *slider = panel.slider(2);
    panel.unit.calls.clear();
    if (held) {
        panel.holdCall("GetStatus");
        frmMainTestAccess::tick(panel.window);
    }
    const QPoint groove = grooveRightOfHandle(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, groove);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, groove, 5);
    QTest::qWait(800); // beyond the slider's first repeat
    if (held)
        panel.release();
    QTest::qWait(200);
    QCOMPARE(slider->value(), 5);
    QCOMPARE(panel.text("Text2"), QStringLiteral("5"));
    const QStringList commands = panel.unit.calls.filter(QStringLiteral("SetAout"));
    QCOMPARE(commands, QStringList{"SetAout(-1, 5)"});
}

// A slider moved while a manual refresh waits: the refresh shows what it read, then the
// queued command sends the operator's position, and slider and box end as what was sent.
void TestLiveWindow::sliderMovedDuringARefreshEndsAsSent()
{
    Panel panel;
    panel.unit.results["GetAout(1)"] = 100;
    QSlider *slider = panel.slider(1);
    panel.holdCall("GetStatus");
    panel.refresh();
    QTest::keyClick(slider, Qt::Key_Up);
    QCOMPARE(panel.text("Text1"), QStringLiteral("1"));
    panel.release();
    QCOMPARE(panel.unit.calls.last(), QStringLiteral("SetAout(1, -1)"));
    QCOMPARE(slider->value(), 1);
    QCOMPARE(panel.text("Text1"), QStringLiteral("1"));
}

// Setup > Environment chosen during a refresh opens its dialog once the refresh has ended.
void TestLiveWindow::settingsChangeMeanwhileOpensAfterIt()
{
    Panel panel;
    panel.unit.calls.clear();
    panel.holdCall("GetStatus");
    frmMainTestAccess::tick(panel.window);
    panel.action("mnuSetupEnv")->trigger();
    panel.action("mnuSetupEnv")->trigger();
    QVERIFY(!QApplication::activeModalWidget());
    panel.release();
    auto *dialog = qobject_cast<frmSetEnv *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh() << "TimeOut()");
    QTest::mouseClick(dialog->findChild<QPushButton *>("cmdCansel"), Qt::LeftButton);
    QTRY_VERIFY(!panel.window.findChild<frmSetEnv *>());
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh() << "TimeOut()");
}

void TestLiveWindow::datagramMeanwhileIsShownAtOnce()
{
    Panel panel;
    QUdpSocket sender;
    panel.holdCall("SetDo(-1, 1, -1, -1)");
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(1)"), Qt::LeftButton);
    sender.writeDatagram("relay event", QHostAddress::LocalHost, panel.socket()->localPort());
    QTRY_COMPARE(panel.text("Text6"), QStringLiteral("relay event"));
    QVERIFY(panel.unit.holding());
    panel.release();
}

// Setup > Timer switches polling at once; File > Exit ends the program and drops the commands
// that were waiting.
void TestLiveWindow::menusActMeanwhile()
{
    Panel panel;
    gInterval = 1;
    panel.unit.calls.clear();
    panel.holdCall("GetStatus");
    panel.refresh();
    panel.toggleTimer();
    QVERIFY(panel.timer()->isActive());
    panel.toggleTimer();
    QVERIFY(!panel.timer()->isActive());
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(3)"), Qt::LeftButton);
    panel.action("mnuFileEnd")->trigger();
    QCOMPARE(panel.endProgramCalls, 1);
    panel.release();
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh());
}

// The queue holds the latest intent: a newer command for a relay replaces its waiting one,
// and once a call fails because the unit does not answer, nothing waiting behind it is sent.
void TestLiveWindow::staleCommandsAreDropped()
{
    Panel panel;
    panel.unit.calls.clear();
    panel.holdCall("GetStatus");
    panel.refresh();
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(1)"), Qt::LeftButton);
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOff(1)"), Qt::LeftButton);
    panel.release();
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh() + relayCommand("SetDo(-1, 0, -1, -1)"));

    panel.unit.calls.clear();
    panel.unit.failOn = "SetDo(1, -1, -1, -1)";
    panel.unit.failNumber = FailureNumber::TimedOut;
    panel.holdCall("SetDo(1, -1, -1, -1)");
    for (int click = 0; click < 30; ++click) {
        const QString button = click % 2 ? "cmdDoOff(%1)" : "cmdDoOn(%1)";
        QTest::mouseClick(panel.find<QPushButton>(button.arg(click % 4)), Qt::LeftButton);
    }
    panel.refresh();
    panel.release();
    QCOMPARE(panel.unit.calls, QStringList{"SetDo(1, -1, -1, -1)"});
    QVERIFY2(panel.statusLine().startsWith(
                 errorLine(Failure(FakeZD6152::failureText, FailureNumber::TimedOut))),
             qPrintable(panel.statusLine()));
    QVERIFY2(panel.statusLine().contains(QStringLiteral("待機中の操作 5 件を取り消しました")),
             qPrintable(panel.statusLine()));

    // A failure of another kind keeps the commands waiting.
    panel.unit.calls.clear();
    panel.unit.failNumber = FakeZD6152::failureNumber;
    panel.holdCall("SetDo(1, -1, -1, -1)");
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(0)"), Qt::LeftButton);
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(2)"), Qt::LeftButton);
    panel.release();
    QCOMPARE(panel.unit.calls,
             QStringList{"SetDo(1, -1, -1, -1)"} + relayCommand("SetDo(-1, -1, 1, -1)"));
    QCOMPARE(panel.statusLine(), scriptedErrorLine());
}

// The window going with a call held and a dialog open ends both handlers first.
void TestLiveWindow::windowGoingEndsItsHandlers()
{
    auto panel = std::make_unique<Panel>();
    panel->holdCall("GetStatus");
    panel->refresh();
    panel->action("mnuHelpAbout")->trigger();
    QVERIFY(QApplication::activeModalWidget());
    panel.reset();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::overrideCursor());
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
