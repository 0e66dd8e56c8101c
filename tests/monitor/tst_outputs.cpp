// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel.h"
#include "tst_monitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTest>

namespace {

// Texts of the four relay labels in relay order, for comparing them in one go. Label indexes start
// at 0 and GetDo channels at 1, so GetDo(3) is shown in lblDoVal(2).
QStringList relayLabels(const Panel &panel)
{
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << panel.text(QStringLiteral("lblDoVal(%1)").arg(i));
    return texts;
}

// The read-back after a successful SetDo. It covers all four relays, not just the one that was
// switched.
QStringList getDoCalls()
{
    return {"GetDo(1)", "GetDo(2)", "GetDo(3)", "GetDo(4)"};
}

} // namespace

// SetDo has one argument per relay: 1 switches on, 0 switches off, and -1 stands for the relays
// the button does not address. Button indexes start at 0, so cmdDoOn(2) belongs to relay 3 and
// puts its 1 in the third place.
void TestOutputs::relayCommand_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("setDo");
    QTest::newRow("ON relay 3") << "cmdDoOn(2)"
                                << "SetDo(-1, -1, 1, -1)";
    QTest::newRow("OFF relay 1") << "cmdDoOff(0)"
                                 << "SetDo(0, -1, -1, -1)";
    QTest::newRow("ON relay 1") << "cmdDoOn(0)"
                                << "SetDo(1, -1, -1, -1)";
    QTest::newRow("OFF relay 4") << "cmdDoOff(3)"
                                 << "SetDo(-1, -1, -1, 0)";
}

void TestOutputs::relayCommand()
{
    QFETCH(QString, button);
    QFETCH(QString, setDo);
    Panel panel;
    panel.markAll("old");
    panel.find<QLabel>("Panels(1)")->setText("before");
    // Only 1 counts as ON; 2 and -1 are here to show that being nonzero is not enough. The results
    // also do not depend on the button: after ON for relay 3 its label still reads OFF, because
    // the text comes from the read-back and not from the command.
    panel.unit.results[QStringLiteral("GetDo(1)")] = 1;
    panel.unit.results[QStringLiteral("GetDo(2)")] = 0;
    panel.unit.results[QStringLiteral("GetDo(3)")] = 2;
    panel.unit.results[QStringLiteral("GetDo(4)")] = -1;
    // Opening the panel has already made calls to the unit, so the list is emptied to hold just
    // those of the click.
    panel.unit.calls.clear();
    QTest::mouseClick(panel.find<QPushButton>(button), Qt::LeftButton);
    QCOMPARE(panel.unit.calls, QStringList{setDo} + getDoCalls());
    QCOMPARE(relayLabels(panel), QStringList({"ON", "OFF", "OFF", "OFF"}));
    // The marker must survive everywhere else, which proves that the command refreshes the relay
    // labels and no other value.
    for (const QString &name : valueLabelNames() + boxNames())
        if (!name.startsWith(QLatin1String("lblDoVal")))
            QCOMPARE(panel.text(name), QStringLiteral("old"));
    QCOMPARE(panel.statusLine(), QStringLiteral("before"));
}

// The second column counts the relay labels already rewritten when the failure comes. A failing
// SetDo prevents the read-back, giving 0; a failing GetDo(3) comes after two labels were written,
// giving 2.
void TestOutputs::relayFailureKeepsWhatWasWritten_data()
{
    QTest::addColumn<QString>("failOn");
    QTest::addColumn<int>("written");
    QTest::newRow("SetDo") << "SetDo(-1, -1, 1, -1)" << 0;
    QTest::newRow("GetDo relay 1") << "GetDo(1)" << 0;
    QTest::newRow("GetDo relay 3") << "GetDo(3)" << 2;
}

void TestOutputs::relayFailureKeepsWhatWasWritten()
{
    QFETCH(QString, failOn);
    QFETCH(int, written);
    Panel panel;
    panel.markAll("old");
    // Every relay reads 1, so a rewritten label says ON and cannot be mistaken for the marker.
    for (const QString &call : getDoCalls())
        panel.unit.results[call] = 1;
    panel.unit.failOn = failOn;
    panel.unit.calls.clear();
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(2)"), Qt::LeftButton);
    // The failing call is the last one: nothing more is asked of the unit after an error.
    QCOMPARE(panel.unit.calls.last(), failOn);
    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected << (i < written ? "ON" : "old");
    QCOMPARE(relayLabels(panel), expected);
    QCOMPARE(panel.statusLine(), scriptedErrorLine());
    // The busy pointer has to be taken back on the failure path too, or it would stay over the
    // whole application.
    QVERIFY(!QApplication::overrideCursor());
}

void TestOutputs::relayCommandKeepsAnEarlierErrorLine()
{
    Panel panel;
    panel.unit.failOn = QStringLiteral("GetStatus");
    panel.refresh();
    QCOMPARE(panel.statusLine(), scriptedErrorLine());
    // From here on the unit answers normally, so the error line still on show at the end is the
    // one from the refresh.
    panel.unit.failOn.clear();
    panel.unit.results[QStringLiteral("GetDo(2)")] = 1;
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOn(1)"), Qt::LeftButton);
    QCOMPARE(relayLabels(panel), QStringList({"OFF", "ON", "OFF", "OFF"}));
    QCOMPARE(panel.statusLine(), scriptedErrorLine());
}

void TestOutputs::relayCommandShowsTheBusyPointer()
{
    Panel panel;
    QStringList busyDuring;
    panel.unit.onCall = [&](const QString &call) {
        if (busyPointerShown())
            busyDuring << call;
    };
    QTest::mouseClick(panel.find<QPushButton>("cmdDoOff(1)"), Qt::LeftButton);
    // The list holds the calls made under the busy pointer. Its equality with the full sequence
    // shows that the pointer covers SetDo and the read-back alike.
    QCOMPARE(busyDuring, QStringList{"SetDo(-1, 0, -1, -1)"} + getDoCalls());
    QVERIFY(!QApplication::overrideCursor());
}

// Qt reports the main Return key and the keypad's Enter as different keys, so both are tried.
void TestOutputs::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("first");
    QTest::newRow("Return on ON of relay 2")
        << "cmdDoOn(1)" << int(Qt::Key_Return) << "SetDo(-1, 1, -1, -1)";
    QTest::newRow("Enter on OFF of relay 4")
        << "cmdDoOff(3)" << int(Qt::Key_Enter) << "SetDo(-1, -1, -1, 0)";
    QTest::newRow("Return on 状態取得") << "cmdGet" << int(Qt::Key_Return) << "GetStatus";
}

void TestOutputs::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, first);
    Panel panel;
    auto *control = panel.find<QPushButton>(button);
    control->setFocus();
    panel.unit.calls.clear();
    QTest::keyClick(control, Qt::Key(key));
    QVERIFY(!panel.unit.calls.isEmpty());
    // Only the first call is compared, since what follows differs: a relay button goes on with
    // four reads, cmdGet with a whole refresh.
    QCOMPARE(panel.unit.calls.first(), first);
    // The key held down repeats its press; the button is not pressed again.
    const QStringList made = panel.unit.calls;
    // The last argument marks the event as an auto-repeat. keyClick sends an ordinary press and
    // release, so this event is built by hand.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(control, &repeat);
    QCOMPARE(panel.unit.calls, made);
}

// Sliders 1 and 2 fill the two places of SetAout, sliders 3 to 5 the three places of SetPwm, with
// -1 in the other places. Each slider starts at 0, so Home changes nothing and must send nothing.
void TestOutputs::sliderKeys_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("Slider1 to its right end")
        << 1 << int(Qt::Key_End) << "255" << QStringList{"SetAout(255, -1)"};
    QTest::newRow("Slider2 one step")
        << 2 << int(Qt::Key_Right) << "1" << QStringList{"SetAout(-1, 1)"};
    QTest::newRow("Slider3 one page")
        << 3 << int(Qt::Key_PageUp) << "5" << QStringList{"SetPwm(5, -1, -1)"};
    QTest::newRow("Slider4 one step")
        << 4 << int(Qt::Key_Up) << "1" << QStringList{"SetPwm(-1, 1, -1)"};
    QTest::newRow("Slider5 to its right end")
        << 5 << int(Qt::Key_End) << "10000" << QStringList{"SetPwm(-1, -1, 10000)"};
    QTest::newRow("Slider1 already at its left end")
        << 1 << int(Qt::Key_Home) << "0" << QStringList();
}

void TestOutputs::sliderKeys()
{
    QFETCH(int, number);
    QFETCH(int, key);
    QFETCH(QString, box);
    QFETCH(QStringList, calls);
    Panel panel;
    QSlider *slider = panel.slider(number);
    slider->setFocus();
    panel.unit.calls.clear();
    QTest::keyClick(slider, Qt::Key(key));
    // The box with the slider's number follows it: slider 3 writes to Text3.
    QCOMPARE(panel.text(QStringLiteral("Text%1").arg(number)), box);
    QCOMPARE(panel.unit.calls, calls);
    QCOMPARE(slider->value(), box.toInt());
}

void TestOutputs::sliderDragSendsOneCommand()
{
    Panel panel;
    QSlider *slider = panel.slider(4);
    const auto [groove, handle] = grooveAndHandle(slider);
    // The distance in pixels that the thumb can travel, which is the groove less the thumb's own
    // width.
    const int span = groove.width() - handle.width();
    QVERIFY(span > 0);
    // The pixel nearest to 750; one pixel moves the thumb by about range / span.
    const int target = QStyle::sliderPositionFromValue(0, 10000, 750, span);
    // The integer division is rounded up by the 1. With a span of 200 the target is pixel 15 and
    // perPixel is 51, so the end value may differ from 750 by up to 51.
    const int perPixel = 10000 / span + 1;

    QStringList shown;
    QObject::connect(panel.find<QLineEdit>("Text4"), &QLineEdit::textChanged,
                     [&](const QString &text) { shown << text; });
    panel.unit.calls.clear();
    // Pressing on the thumb itself starts a drag; a press beside it would be a click on the
    // groove.
    const QPoint grip = handle.center();
    QTest::mousePress(slider, Qt::LeftButton, {}, grip);
    // Moving one pixel at a time gives the box several values on the way, which the checks below
    // need.
    for (int step = 1; step <= target; ++step)
        QTest::mouseMove(slider, grip + QPoint(step, 0));
    QVERIFY(panel.unit.calls.isEmpty()); // nothing is sent while the thumb moves
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grip + QPoint(target, 0));

    const int final = slider->value();
    QVERIFY2(std::abs(final - 750) <= perPixel, qPrintable(QString::number(final)));
    QVERIFY2(shown.size() >= 3, qPrintable(shown.join(u' ')));
    QCOMPARE(shown.last(), QString::number(final));
    // Strictly rising values show that the box follows the thumb without jumping back or repeating
    // a text.
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY(shown[i].toInt() > shown[i - 1].toInt());
    QCOMPARE(panel.unit.calls, QStringList{QStringLiteral("SetPwm(-1, %1, -1)").arg(final)});
}

void TestOutputs::typingIntoABoxSendsNothing()
{
    Panel panel;
    auto *box = panel.find<QLineEdit>("Text2");
    box->setFocus();
    panel.unit.calls.clear();
    QTest::keyClicks(box, "100");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), QStringLiteral("100"));
    // The slider keeps its start value, so the typed text was not taken over as an output.
    QCOMPARE(panel.slider(2)->value(), 0);
    QVERIFY(panel.unit.calls.isEmpty());
}

void TestOutputs::failedSliderCommandShowsTheErrorLine()
{
    // One slider for each of the two commands. End takes slider 1 to 255 and slider 3 to 10000,
    // the values in the failing calls.
    for (const auto &[number, call] :
         {std::pair{1, "SetAout(255, -1)"}, std::pair{3, "SetPwm(10000, -1, -1)"}}) {
        Panel panel;
        panel.unit.failOn = QLatin1String(call);
        QTest::keyClick(panel.slider(number), Qt::Key_End);
        QCOMPARE(panel.unit.calls.last(), QLatin1String(call));
        QCOMPARE(panel.statusLine(), scriptedErrorLine());
        // A refused output is reported in the status line only; the window stays open and the
        // program is not ended.
        QVERIFY(panel.window.isVisible());
        QCOMPARE(panel.endProgramCalls, 0);
    }
}
