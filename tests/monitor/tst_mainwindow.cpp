// SPDX-License-Identifier: GPL-3.0-or-later
#include "basZD6152_sample01.h"
#include "controls.h"
#include "eventsocket.h"
#include "fonts.h"
#include "panel.h"
#include "tst_monitor.h"
#include "twips.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

// Checks the window as the start leaves it, before any refresh: nothing has been read from the
// unit, so the value labels and boxes are empty and the sliders stand at 0.
void TestMainWindow::startState()
{
    Panel panel;
    for (const QString &name : valueLabelNames()) {
        QVERIFY2(panel.text(name).isEmpty(), qPrintable(name));
        // QLabel guesses the format by default, so a text that looks like markup would be rendered
        // instead of shown as it is.
        QCOMPARE(panel.find<QLabel>(name)->textFormat(), Qt::PlainText);
    }
    for (const QString &name : boxNames())
        QVERIFY2(panel.text(name).isEmpty(), qPrintable(name));
    QVERIFY(panel.statusLine().isEmpty());
    QCOMPARE(panel.find<QLabel>("Panels(1)")->textFormat(), Qt::PlainText);
    for (int number = 1; number <= 5; ++number)
        QCOMPARE(panel.slider(number)->value(), 0);
    QVERIFY(panel.action("mnuSetupTimer")->isCheckable());
    QVERIFY(!panel.action("mnuSetupTimer")->isChecked());
    QVERIFY(!panel.timer()->isActive());
    // The whole list is compared, so a status read or an output command sent during the start
    // would fail here.
    QCOMPARE(panel.unit.calls,
             QStringList({"HostIP(127.0.0.1)", "HostPort(20000)", "TimeOut(5000)"}));
    QCOMPARE(panel.window.focusWidget(), panel.find("cmdGet"));
    QCOMPARE(panel.endProgramCalls, 0);
}

// The window has a fixed frame: it can be closed, but not resized, minimized or maximized by its
// buttons.
void TestMainWindow::windowFrame()
{
    Panel panel;
    frmMain &window = panel.window;
    QCOMPARE(window.objectName(), QStringLiteral("frmMain"));
    QCOMPARE(window.windowTitle(), QStringLiteral("ZD6152サンプル"));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // The client height of 7335 twips includes the status bar's 255, which leaves 7080 for the
    // central widget. The next check holds the bar to the same 255, so the two must change
    // together.
    QCOMPARE(window.centralWidget()->size(), twipsRect(window, 0, 0, 6840, 7335 - 255).size());
    QCOMPARE(window.statusBar()->height(), twipsRect(window, 0, 0, 0, 255).height());
    QCOMPARE(window.statusBar()->objectName(), QStringLiteral("sbrMain"));

    // A long status text is clipped; it never widens the window.
    const QSize size = window.size();
    panel.find<QLabel>("Panels(1)")->setText(QString(500, u'W'));
    // A size change caused by the longer text would come through posted layout events, so they
    // have to run before the sizes are compared.
    QApplication::processEvents();
    QCOMPARE(window.size(), size);

    for (const char *name : {"lblAinCaption", "lblDiCaption", "lblDiCntCaption", "lblDoCaption",
                             "lblAoutCaption", "lblPwmCaption", "lblEventCaption"})
        QCOMPARE(panel.find<QLabel>(name)->font(), groupCaptionFont());
}

// Positions and sizes are in twips, relative to the central widget. Array indexes start at 0 but
// the channel captions at 1, so lblAinCh(3) reads Ｃｈ．４. An empty text means that no text is
// compared for that control.
void TestMainWindow::placesFollowTheLayoutTable_data()
{
    // width and height -1: the control sizes itself to its text.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("twips");
    // The control's name is also the row's tag, so a failed row says which control is out of
    // place.
    const auto row = [](const char *name, const QString &text, QRect twips) {
        QTest::newRow(name) << QString::fromLatin1(name) << text << twips;
    };
    row("lblAinCaption", "<アナログ入力>", {300, 180, -1, -1});
    row("lblAinCh(3)", "Ｃｈ．４", {3780, 420, -1, -1});
    row("lblAinVal(1)", "", {1560, 600, 795, 270});
    // Neighbours in one array can differ: this label is 285 twips high and the one before it 270.
    // The heights therefore can't be taken from a single element; the counter labels below show
    // the same.
    row("lblAinVal(2)", "", {2580, 600, 795, 285});
    row("cmdGet", "状態取得", {5280, 480, 1035, 495});
    row("lblDiCaption", "<接点入力>", {300, 1080, -1, -1});
    row("lblDiCh(5)", "Ｃｈ．６", {4020, 1380, -1, -1});
    row("lblDiVal(5)", "", {4020, 1620, 480, 180});
    row("lblDiCntCaption", "<カウンタ入力>", {300, 1920, -1, -1});
    row("lblDiCntCh(4)", "Ｃｈ．５", {4800, 2160, -1, -1});
    row("lblDiCnt(1)", "", {1500, 2340, 915, 270});
    row("lblDiCnt(5)", "", {5580, 2340, 915, 285});
    row("lblDoCaption", "<リレー出力>", {300, 2820, -1, -1});
    row("lblDoCh(1)", "Ｃｈ．２", {1140, 3120, -1, -1});
    row("lblDoVal(2)", "", {1800, 3360, 480, 180});
    row("cmdDoOn(3)", "ＯＮ", {2460, 3600, 555, 300});
    row("cmdDoOff(0)", "ＯＦＦ", {480, 3900, 555, 300});
    row("lblAoutCaption", "<アナログ出力>", {3420, 2820, -1, -1});
    row("Slider1", "", {3480, 3240, 1935, 495});
    row("lblAoutCh(0)", "Ｃｈ．１", {5760, 3120, -1, -1});
    row("Text1", "", {5640, 3360, 855, 270});
    row("Slider2", "", {3480, 3960, 1935, 495});
    row("lblAoutCh(1)", "Ｃｈ．２", {5760, 3840, -1, -1});
    row("Text2", "", {5640, 4080, 855, 270});
    row("lblPwmCaption", "<ＰＷＭ出力>", {300, 4440, -1, -1});
    row("Slider3", "", {360, 4800, 1935, 495});
    row("Slider5", "", {4680, 4800, 1935, 495});
    row("lblPwmCh(1)", "Ｃｈ．２", {3000, 5460, -1, -1});
    row("Text4", "", {3600, 5400, 735, 270});
    row("lblEventCaption", "<イベント受信>", {360, 5955, -1, -1});
    row("Text6", "", {480, 6240, 6015, 615});
}

void TestMainWindow::placesFollowTheLayoutTable()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, twips);
    Panel panel;
    QWidget *control = panel.find(name);
    // Geometry is relative to the parent, so the places below mean something only if the parent is
    // the central widget.
    QCOMPARE(control->parentWidget(), panel.window.centralWidget());
    const QRect expected =
        twipsRect(panel.window, twips.x(), twips.y(), twips.width(), twips.height());
    // With a width of -1 only the top left corner of the expected rectangle is used; the size must
    // be what the control itself asks for with its font and text.
    if (twips.width() < 0) {
        QCOMPARE(control->pos(), expected.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->geometry(), expected);
    }
    // A button's text is compared in every case, a label's only if the row gives one. Sliders and
    // text boxes match neither branch and are checked for place alone.
    if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), text);
    else if (auto *label = qobject_cast<QLabel *>(control); label && !text.isEmpty())
        QCOMPARE(label->text(), text);
}

// Two looks are in use: analog inputs and counters are white, framed and right aligned, contact
// inputs and relays grey, unframed and centred. The count is the number of elements in the array,
// indexed from 0.
void TestMainWindow::valueLabelsLook_data()
{
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("count");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<int>("alignment");
    const QColor grey(224, 224, 224);
    QTest::newRow("analog inputs")
        << "lblAinVal" << 4 << QColor(Qt::white) << true << int(Qt::AlignRight);
    QTest::newRow("contact inputs") << "lblDiVal" << 6 << grey << false << int(Qt::AlignHCenter);
    QTest::newRow("counters") << "lblDiCnt" << 6 << QColor(Qt::white) << true
                              << int(Qt::AlignRight);
    QTest::newRow("relays") << "lblDoVal" << 4 << grey << false << int(Qt::AlignHCenter);
}

void TestMainWindow::valueLabelsLook()
{
    QFETCH(QString, array);
    QFETCH(int, count);
    QFETCH(QColor, background);
    QFETCH(bool, framed);
    QFETCH(int, alignment);
    Panel panel;
    for (int i = 0; i < count; ++i) {
        // The view points into the temporary made by toLatin1(), which lives until the end of this
        // statement. Keeping the view in a variable would leave it dangling.
        auto *label = panel.find<QLabel>(arrayName(QLatin1StringView(array.toLatin1()), i));
        // A label paints no background by default, so without this flag the palette colour checked
        // next would not show.
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::Window), background);
        QCOMPARE(label->frameShape() == QFrame::Box, framed);
        // The mask drops the vertical part, so the vertical alignment is free to differ.
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
    }
}

// Sliders 1 and 2 are the analog outputs with a range of 0 to 255; sliders 3 to 5 are the PWM
// outputs with 0 to 10000, where a tick every 500 divides the range into 20 parts.
void TestMainWindow::sliderScales_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("tickInterval");
    QTest::newRow("Slider1") << 1 << 255 << 16;
    QTest::newRow("Slider2") << 2 << 255 << 16;
    QTest::newRow("Slider3") << 3 << 10000 << 500;
    QTest::newRow("Slider4") << 4 << 10000 << 500;
    QTest::newRow("Slider5") << 5 << 10000 << 500;
}

void TestMainWindow::sliderScales()
{
    QFETCH(int, number);
    QFETCH(int, maximum);
    QFETCH(int, tickInterval);
    Panel panel;
    QSlider *slider = panel.slider(number);
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), maximum);
    // One arrow key press moves the value by 1, one page step by 5, on both scales. The live
    // window tests count on this: their groove click takes a slider from 0 to 5.
    QCOMPARE(slider->singleStep(), 1);
    QCOMPARE(slider->pageStep(), 5);
    QCOMPARE(slider->tickInterval(), tickInterval);
    // QSlider draws no ticks by default, whatever the interval is.
    QVERIFY(slider->tickPosition() != QSlider::NoTicks);
}

// Walks the whole focus ring with the Tab key. The 20 expected names end with cmdGet, where the
// walk began, so the test also proves that the ring closes and that no other control is in it.
void TestMainWindow::tabOrderStartsAtGetStatus()
{
    Panel panel;
    QCOMPARE(QApplication::focusWidget(), panel.find("cmdGet"));
    const QStringList expected{"cmdDoOn(0)", "cmdDoOff(0)", "cmdDoOn(1)", "cmdDoOff(1)",
                               "cmdDoOn(2)", "cmdDoOff(2)", "cmdDoOn(3)", "cmdDoOff(3)",
                               "Slider1",    "Slider2",     "Text1",      "Text2",
                               "Slider3",    "Slider4",     "Slider5",    "Text3",
                               "Text4",      "Text5",       "Text6",      "cmdGet"};
    QStringList order;
    for (int i = 0; i < expected.size(); ++i) {
        // The focus widget is asked for again at each step, because the key has to go to the
        // control the last Tab reached. Text6 must pass Tab on as well: if it took the key as
        // input, the focus would stay there and the last name would be wrong.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, expected);
}

// The items are listed in menu order and include the hidden Range item, since a menu's actions()
// returns hidden actions too.
void TestMainWindow::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("File") << "mnuFile"
                          << "ファイル(&F)" << QStringList{"mnuFileEnd"} << QStringList{"終了(&X)"};
    QTest::newRow("Setup") << "mnuSetup"
                           << "設定(&S)"
                           << QStringList{"mnuSetupEnv", "mnuSetupRange", "mnuSetupTimer"}
                           << QStringList{"環境(&E)", "レンジ('&R)", "タイマー(&T)"};
    QTest::newRow("Help") << "mnuHelp"
                          << "ヘルプ(&H)" << QStringList{"mnuHelpAbout"}
                          << QStringList{"バージョン情報(&A)"};
}

void TestMainWindow::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    QFETCH(QStringList, texts);
    Panel panel;
    auto *m = panel.find<QMenu>(menu);
    QCOMPARE(m->title(), title);
    QStringList names;
    for (QAction *action : m->actions()) {
        names << action->objectName();
        // The items have mnemonics in their texts but no shortcut keys.
        QVERIFY(action->shortcut().isEmpty());
        // Only the Range item is hidden, and only the Timer item carries a check mark.
        QCOMPARE(action->isVisible(), action->objectName() != QLatin1String("mnuSetupRange"));
        QCOMPARE(action->isCheckable(), action->objectName() == QLatin1String("mnuSetupTimer"));
    }
    // Compares number and order at once. A separator would add an empty name to the list and fail
    // here.
    QCOMPARE(names, items);
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(panel.action(items[i])->text(), texts[i]);
}

// The panel counts the requests to end the program instead of ending it, so the test can look at
// the window afterwards.
void TestMainWindow::fileExitEndsTheProgramAndStopsPolling()
{
    Panel panel;
    // Set before the timer is switched on, because an interval of 0 means no ticks.
    gInterval = 1;
    panel.toggleTimer();
    QVERIFY(panel.timer()->isActive());
    // Drops the calls of the start, so the empty list at the end shows that the exit itself sends
    // nothing to the unit.
    panel.unit.calls.clear();
    panel.action("mnuFileEnd")->trigger();
    QCOMPARE(panel.endProgramCalls, 1);
    QVERIFY(!panel.timer()->isActive());
    QVERIFY(panel.unit.calls.isEmpty());
}

// Closing the window reports through closed() and leaves the end of the program to whoever opened
// it; File > Exit is the one that asks for the end.
void TestMainWindow::closingTheWindowEndsTheModalRun()
{
    // Created hidden, so that showModal() is what opens the window and runs the start.
    Panel panel(Panel::Hidden);
    QSignalSpy closed(&panel.window, &frmMain::closed);
    panel.window.showModal();
    QCOMPARE(QApplication::activeModalWidget(), &panel.window);
    // This line runs while the window is still open, so showModal() has to return at once and not
    // wait for the window to close.
    QVERIFY(closed.isEmpty());
    panel.window.close();
    QCOMPARE(closed.size(), 1);
    QVERIFY(!panel.window.isVisible());
    QCOMPARE(panel.endProgramCalls, 0);
    // The three calls are the host, port and timeout settings; a start run twice would give six.
    QCOMPARE(panel.unit.calls.size(), 3); // the start ran, once
}

void TestMainWindow::helpAboutShowsTheAboutDialogModally()
{
    Panel panel;
    // trigger() returns with the dialog still open, which lets the test send it the Escape key
    // below.
    panel.action("mnuHelpAbout")->trigger();
    QWidget *dialog = QApplication::activeModalWidget();
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QStringLiteral("frmAbout"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!QApplication::activeModalWidget());
    // The dialog leaves modality at once, but its object may be deleted later from the event loop,
    // hence the wait.
    QTRY_VERIFY(!panel.window.findChild<QDialog *>("frmAbout"));
    // Still the three calls of the start: the dialog asks the unit for nothing.
    QCOMPARE(panel.unit.calls.size(), 3);
}

// Each row names a call exactly as the fake records it, with its argument, since that text selects
// the call to fail.
void TestMainWindow::eachStartSettingIsPutOnItsOwn_data()
{
    QTest::addColumn<QString>("refused");
    QTest::newRow("host") << "HostIP(127.0.0.1)";
    QTest::newRow("port") << "HostPort(20000)";
    QTest::newRow("timeout") << "TimeOut(5000)";
}

// A setting the component refuses leaves the others put; the status line shows the failure.
void TestMainWindow::eachStartSettingIsPutOnItsOwn()
{
    QFETCH(QString, refused);
    Panel panel(Panel::Hidden);
    // The start runs in show(), so the refusal has to be in place before it; a panel shown at once
    // would already have put its settings.
    panel.unit.failOn = refused;
    panel.show();
    // The refused call is recorded like the others, so the list is the same for every row. If the
    // start gave up at the first failure, the "host" row would hold a single call.
    QCOMPARE(panel.unit.calls,
             QStringList({"HostIP(127.0.0.1)", "HostPort(20000)", "TimeOut(5000)"}));
    QCOMPARE(panel.statusLine(), scriptedErrorLine());
    // An unbound socket reports port 0, so this shows that the event socket was opened in spite of
    // the refusal.
    QVERIFY(panel.socket()->localPort() != 0);
}

// A failure to bind the event port is shown in the status line; the window opens and the settings
// reach the unit all the same.
void TestMainWindow::eventPortInUseStillOpensTheWindow()
{
    QUdpSocket holder;
    // Port 0 lets the system choose a free port, and DontShareAddress makes the second bind to it
    // fail. The holder has to stay alive until the window has tried.
    QVERIFY(holder.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
    Panel panel(Panel::Hidden);
    // Has to come before show(), which is when the port is bound.
    gEvtRcvPort = holder.localPort();
    panel.show();
    QVERIFY(panel.window.isVisible());
    // Only the start of the line is compared, so the test does not depend on the wording of the
    // error.
    QVERIFY2(panel.statusLine().startsWith(QStringLiteral("エラー：'")),
             qPrintable(panel.statusLine()));
    QCOMPARE(panel.unit.calls.size(), 3);
    QCOMPARE(panel.endProgramCalls, 0);
}

// Each datagram replaces the whole content of the box, including what was typed into it.
void TestMainWindow::datagramsReplaceTheEventBox()
{
    Panel panel;
    QUdpSocket sender;
    const auto send = [&](const QByteArray &payload) {
        sender.writeDatagram(payload, QHostAddress::LocalHost, quint16(gEvtRcvPort));
    };
    send("first");
    // The datagram is delivered by the event loop, so the text has to be waited for.
    QTRY_COMPARE(panel.text("Text6"), QStringLiteral("first"));
    auto *box = panel.find<QPlainTextEdit>("Text6");
    box->setFocus();
    // Without this the typed text could land in front of "first".
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, "typed");
    QCOMPARE(panel.text("Text6"), QStringLiteral("firsttyped"));
    // Tags have to show as plain characters, the UTF-8 bytes as Japanese text, and the line break
    // has to survive. Nothing of "firsttyped" may remain.
    send("<b>イベント</b>\n2");
    QTRY_COMPARE(panel.text("Text6"), QStringLiteral("<b>イベント</b>\n2"));
}
