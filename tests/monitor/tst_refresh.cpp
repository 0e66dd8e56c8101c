// SPDX-License-Identifier: GPL-3.0-or-later
#include "basZD6152_sample01.h"
#include "panel.h"
#include "tst_monitor.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace {

// One channel read paired with the control that shows it, such as GetDi(3) with lblDiVal(2) as a
// state.
struct Read
{
    QString call;
    QString control;
    bool state; // shown as state text, else as decimal text
};

// Every channel read of a refresh, in reading order, and the control that shows it.
QList<Read> channelReads()
{
    QList<Read> reads;
    // Adds one entry per channel. The call counts channels from 1 and the control array from 0,
    // hence c for one and c - 1 for the other.
    const auto add = [&](const char *call, int channels, const char *control, bool state) {
        for (int c = 1; c <= channels; ++c)
            reads << Read{QStringLiteral("%1(%2)").arg(QLatin1String(call)).arg(c),
                          QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(c - 1), state};
    };
    add("GetDi", 6, "lblDiVal", true);
    add("GetDiCnt", 6, "lblDiCnt", false);
    add("GetDo", 4, "lblDoVal", true);
    add("GetAin", 4, "lblAinVal", false);
    for (int c = 1; c <= 2; ++c)
        reads << Read{QStringLiteral("GetAout(%1)").arg(c), QStringLiteral("Text%1").arg(c), false};
    // The first two boxes belong to GetAout, so the PWM channels are shifted by two: GetPwm(3) is
    // shown in Text5.
    for (int c = 1; c <= 3; ++c)
        reads << Read{QStringLiteral("GetPwm(%1)").arg(c), QStringLiteral("Text%1").arg(c + 2),
                      false};
    return reads;
}

// A distinct value for every read: states alternate, numbers grow with the channel.
void scriptDistinctValues(FakeZD6152 &unit)
{
    int n = 0;
    for (const Read &read : channelReads()) {
        ++n;
        // The counter runs on across all 25 reads. GetDi(1) gets 1 and GetDi(2) gets 0;
        // GetDiCnt(1) is the seventh read and gets 77. The outputs are reads 21 to 25 and get 231,
        // 242, 253, 264 and 275. The first two must stay within 255, or slider 1 or 2 would refuse
        // them and the refresh would fail.
        unit.results[read.call] = read.state ? (n % 2) : n * 11;
    }
    unit.results[QStringLiteral("DevInfo1")] = QStringLiteral("Vendor");
    unit.results[QStringLiteral("DevInfo2")] = QStringLiteral("ZD6152");
    unit.results[QStringLiteral("DevInfo3")] = QStringLiteral("1.2");
}

// Positions of the five sliders by number, in the same order as outputValues, so the two lists can
// be compared directly.
QList<int> sliderValues(const Panel &panel)
{
    QList<int> values;
    for (int number = 1; number <= 5; ++number)
        values << panel.slider(number)->value();
    return values;
}

// The scripted outputs in slider order: both GetAout channels, then the three GetPwm channels. A
// call without a scripted result counts as 0.
QList<int> outputValues(const FakeZD6152 &unit)
{
    QList<int> values;
    for (const char *call : {"GetAout(1)", "GetAout(2)", "GetPwm(1)", "GetPwm(2)", "GetPwm(3)"})
        values << unit.results.value(QLatin1String(call)).toInt();
    return values;
}

} // namespace

void TestRefresh::fullRefreshMakesTheCallsInOrder()
{
    Panel panel;
    scriptDistinctValues(panel.unit);
    panel.unit.calls.clear();
    panel.refresh();
    // Moving the sliders sent nothing back to the unit.
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh());
    for (const Read &read : channelReads()) {
        const int value = panel.unit.results.value(read.call).toInt();
        // A state is ON for exactly 1; everything else reads OFF.
        const QString shown = read.state ? (value == 1 ? "ON" : "OFF") : QString::number(value);
        QCOMPARE(panel.text(read.control), shown);
    }
    // Three spaces follow the fixed text and two separate the identification parts. With all parts
    // empty the line therefore ends in seven spaces, which other tests here expect.
    QCOMPARE(panel.statusLine(), QStringLiteral("CONNECT ZD6152   Vendor  ZD6152  1.2"));
    QCOMPARE(sliderValues(panel), outputValues(panel.unit));
}

// Each row scripts one call and names the control that must show it. States are ON only if the
// value converts to 1, so 1.0 and the text "1" count while 2 and -1 do not. Fractions are rounded
// to the nearest whole number, and halves go to the even neighbour.
void TestRefresh::valuesAreShownConverted_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::newRow("contact 0") << "GetDi(1)" << QVariant(0) << "lblDiVal(0)"
                               << "OFF";
    QTest::newRow("contact 2") << "GetDi(2)" << QVariant(2) << "lblDiVal(1)"
                               << "OFF";
    QTest::newRow("contact -1") << "GetDi(3)" << QVariant(-1) << "lblDiVal(2)"
                                << "OFF";
    QTest::newRow("contact 1") << "GetDi(6)" << QVariant(1) << "lblDiVal(5)"
                               << "ON";
    QTest::newRow("contact 1.0") << "GetDi(4)" << QVariant(1.0) << "lblDiVal(3)"
                                 << "ON";
    QTest::newRow("relay 2") << "GetDo(1)" << QVariant(2) << "lblDoVal(0)"
                             << "OFF";
    QTest::newRow("relay text 1") << "GetDo(4)" << QVariant("1") << "lblDoVal(3)"
                                  << "ON";
    QTest::newRow("counter -5") << "GetDiCnt(1)" << QVariant(-5) << "lblDiCnt(0)"
                                << "-5";
    QTest::newRow("counter max") << "GetDiCnt(6)" << QVariant(2147483647) << "lblDiCnt(5)"
                                 << "2147483647";
    QTest::newRow("counter 64-bit") << "GetDiCnt(2)" << QVariant(qint64(42)) << "lblDiCnt(1)"
                                    << "42";
    QTest::newRow("analog 20000") << "GetAin(1)" << QVariant(20000) << "lblAinVal(0)"
                                  << "20000";
    // 2.5 lies midway between 2 and 3 and goes to the even 2, whereas 3.5 goes up to 4. Rounding
    // halves upwards would give 3 here.
    QTest::newRow("analog 2.5 to even") << "GetAin(2)" << QVariant(2.5) << "lblAinVal(1)"
                                        << "2";
    QTest::newRow("analog 3.5 to even") << "GetAin(3)" << QVariant(3.5) << "lblAinVal(2)"
                                        << "4";
    QTest::newRow("analog text") << "GetAin(4)" << QVariant(" 17 ") << "lblAinVal(3)"
                                 << "17";
    QTest::newRow("output -2.5") << "GetPwm(3)" << QVariant(-2.5) << "Text5"
                                 << "-2";
    // The label must show the tags as characters. A label left to detect rich text would render
    // them.
    QTest::newRow("markup stays text") << "DevInfo1" << QVariant("<b>x</b>") << "Panels(1)"
                                       << "CONNECT ZD6152   <b>x</b>    ";
    QTest::newRow("identification 2.5") << "DevInfo3" << QVariant(2.5) << "Panels(1)"
                                        << "CONNECT ZD6152       2.5";
}

void TestRefresh::valuesAreShownConverted()
{
    QFETCH(QString, call);
    QFETCH(QVariant, value);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    Panel panel;
    panel.unit.results[call] = value;
    // A polled refresh is enough here, since the texts do not depend on the sliders being moved.
    frmMainTestAccess::tick(panel.window);
    QCOMPARE(panel.text(control), shown);
    // Three calls come from opening the panel and 29 from one full refresh: GetStatus, three
    // DevInfo calls and 25 channel reads.
    QCOMPARE(panel.unit.calls.size(), 3 + 29);
}

// Text that is no number and a missing value end the error line in (13). Numbers that do not fit
// 32 bits, among them 2147483648, one more than the largest, end it in (6).
void TestRefresh::valuesThatCannotBeTakenFailTheRefresh_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("number");
    QTest::newRow("abc") << "GetAin(2)" << QVariant("abc") << "lblAinVal(1)"
                         << "(13)";
    QTest::newRow("1e10") << "GetDiCnt(1)" << QVariant(1e10) << "lblDiCnt(0)"
                          << "(6)";
    QTest::newRow("2147483648 as text") << "GetPwm(1)" << QVariant("2147483648") << "Text3"
                                        << "(6)";
    QTest::newRow("no value") << "GetDo(3)" << QVariant() << "lblDoVal(2)"
                              << "(13)";
    QTest::newRow("infinity") << "GetDi(1)" << QVariant(qInf()) << "lblDiVal(0)"
                              << "(6)";
}

void TestRefresh::valuesThatCannotBeTakenFailTheRefresh()
{
    QFETCH(QString, call);
    QFETCH(QVariant, value);
    QFETCH(QString, control);
    QFETCH(QString, number);
    Panel panel;
    panel.markAll("old");
    panel.unit.results[call] = value;
    panel.unit.calls.clear();
    panel.refresh();
    // The conversion fails before the control is written, so the marker is still there.
    QCOMPARE(panel.text(control), QStringLiteral("old"));
    // No call follows the one whose value could not be taken; the rest of the refresh is given up.
    QCOMPARE(panel.unit.calls.last(), call);
    QVERIFY2(panel.statusLine().startsWith(QStringLiteral("エラー：'")),
             qPrintable(panel.statusLine()));
    // Only the start and the closing number of the error line are checked, not the message between
    // them.
    QVERIFY2(panel.statusLine().endsWith(number), qPrintable(panel.statusLine()));
    QVERIFY(!QApplication::overrideCursor());
}

void TestRefresh::onlyExactlyOneMovesTheSliders_data()
{
    QTest::addColumn<int>("setSliders");
    QTest::addColumn<bool>("moves");
    QTest::newRow("1") << 1 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestRefresh::onlyExactlyOneMovesTheSliders()
{
    QFETCH(int, setSliders);
    QFETCH(bool, moves);
    Panel panel;
    scriptDistinctValues(panel.unit);
    panel.unit.calls.clear();
    // The refresh is called directly, because this test needs arguments other than those used by
    // the button and the timer.
    frmMainTestAccess::RefreshStatus(panel.window, qint16(setSliders));
    // Sliders that were not moved still stand at their start value 0, and no scripted output is 0,
    // so the two outcomes cannot be confused.
    QCOMPARE(sliderValues(panel), moves ? outputValues(panel.unit) : QList<int>(5, 0));
    // The box is filled whether or not the sliders move: Text5 shows 275 in each row.
    QCOMPARE(panel.text("Text5"), QString::number(outputValues(panel.unit).last()));
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh());
}

// The count is the position of the failing call in channelReads(). GetDo(1) follows six GetDi and
// six GetDiCnt reads, giving 12; GetAout(2) follows 6 + 6 + 4 + 4 + 1, giving 21. GetStatus and
// DevInfo3 come before the first channel read, giving 0. A change to the reading order changes
// these numbers.
void TestRefresh::aFailureKeepsWhatWasWritten_data()
{
    QTest::addColumn<QString>("failOn");
    QTest::addColumn<int>("written"); // how many channel reads were shown before the failure
    QTest::newRow("GetStatus") << "GetStatus" << 0;
    QTest::newRow("DevInfo3") << "DevInfo3" << 0;
    QTest::newRow("GetDi channel 3") << "GetDi(3)" << 2;
    QTest::newRow("GetDo channel 1") << "GetDo(1)" << 12;
    QTest::newRow("GetAout channel 2") << "GetAout(2)" << 21;
    QTest::newRow("GetPwm channel 3") << "GetPwm(3)" << 24;
}

void TestRefresh::aFailureKeepsWhatWasWritten()
{
    QFETCH(QString, failOn);
    QFETCH(int, written);
    Panel panel;
    scriptDistinctValues(panel.unit);
    panel.markAll("old");
    panel.unit.failOn = failOn;
    panel.unit.calls.clear();
    panel.refresh();
    const QList<Read> reads = channelReads();
    for (int i = 0; i < reads.size(); ++i) {
        const QString text = panel.text(reads[i].control);
        // Reads before the failure must have replaced the marker, and the failing one and those
        // after it must not have.
        QVERIFY2((text != QLatin1String("old")) == (i < written), qPrintable(reads[i].control));
    }
    // Text6 is not among the controls a refresh fills, so it keeps the marker in every row.
    QCOMPARE(panel.text("Text6"), QStringLiteral("old"));
    QCOMPARE(panel.unit.calls.last(), failOn);
    QCOMPARE(panel.statusLine(), scriptedErrorLine());
    // The sliders move only after all reads have succeeded: even when just GetPwm(3) fails, the
    // outputs already read leave them at 0.
    QCOMPARE(sliderValues(panel), QList<int>(5, 0));
    // The button is disabled while the refresh runs and must come back after a failure, or no
    // further refresh could be started with it.
    QVERIFY(panel.find<QPushButton>("cmdGet")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

void TestRefresh::outOfRangeOutputFailsOnlyTheManualRefresh()
{
    Panel panel;
    panel.unit.results[QStringLiteral("GetAout(1)")] = 100;
    panel.unit.results[QStringLiteral("GetPwm(2)")] = 500;
    panel.refresh();
    // In slider order: GetAout(1) is slider 1 and GetPwm(2) is slider 4.
    const QList<int> before{100, 0, 0, 500, 0};
    QCOMPARE(sliderValues(panel), before);

    // Slider 1 ends at 255, so 300 is out of its range. 600 suits slider 4, which shows that a
    // valid value is held back as well.
    panel.unit.results[QStringLiteral("GetAout(1)")] = 300;
    panel.unit.results[QStringLiteral("GetPwm(2)")] = 600;
    panel.unit.calls.clear();
    panel.refresh();
    // Both boxes have the new values although the refresh fails, because they are written before
    // any slider is moved.
    QCOMPARE(panel.text("Text1"), QStringLiteral("300"));
    QCOMPARE(panel.text("Text4"), QStringLiteral("600"));
    QCOMPARE(sliderValues(panel), before); // Slider1 refused, so none moved
    QVERIFY2(panel.statusLine().endsWith(QStringLiteral("(380)")), qPrintable(panel.statusLine()));
    // The refusal comes after the last read, so the list of calls is still complete.
    QCOMPARE(panel.unit.calls, FakeZD6152::fullRefresh());
    QVERIFY(panel.find<QPushButton>("cmdGet")->isEnabled());
    QVERIFY(!QApplication::overrideCursor());

    // A polled refresh does not move the sliders, so the same 300 causes no error and the normal
    // status line replaces the error.
    frmMainTestAccess::tick(panel.window);
    QCOMPARE(panel.text("Text1"), QStringLiteral("300"));
    QCOMPARE(panel.statusLine(), QStringLiteral("CONNECT ZD6152       "));
    QCOMPARE(sliderValues(panel), before);
}

void TestRefresh::busyPointerDuringEveryCall_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("failOn");
    QTest::addColumn<int>("aout1");
    QTest::newRow("manual") << true << QString() << 0;
    QTest::newRow("polled") << false << QString() << 0;
    QTest::newRow("manual, GetStatus fails") << true << "GetStatus" << 0;
    QTest::newRow("polled, GetAin fails") << false << "GetAin(2)" << 0;
    // 256 is one more than slider 1 accepts, so this row fails after the last call to the unit, in
    // contrast to the rows where a call fails.
    QTest::newRow("manual, Slider1 refuses") << true << QString() << 256;
}

void TestRefresh::busyPointerDuringEveryCall()
{
    QFETCH(bool, manual);
    QFETCH(QString, failOn);
    QFETCH(int, aout1);
    Panel panel;
    panel.unit.failOn = failOn;
    panel.unit.results[QStringLiteral("GetAout(1)")] = aout1;
    QStringList notBusy;
    int calls = 0;
    panel.unit.onCall = [&](const QString &call) {
        ++calls;
        if (!busyPointerShown())
            notBusy << call;
    };
    if (manual)
        panel.refresh();
    else
        frmMainTestAccess::tick(panel.window);
    // Without any call the list below would be empty too and the test would pass without having
    // checked anything.
    QVERIFY(calls > 0);
    QCOMPARE(notBusy, QStringList());
    QVERIFY(!QApplication::overrideCursor());
}

void TestRefresh::getStatusIsDisabledDuringTheManualRefresh()
{
    Panel panel;
    auto *cmdGet = panel.find<QPushButton>("cmdGet");
    // The first round succeeds and the second fails at GetDi(1), since the button has to be
    // enabled again on both paths.
    for (const QString &failOn : {QString(), QStringLiteral("GetDi(1)")}) {
        panel.unit.failOn = failOn;
        QStringList enabledDuring;
        panel.unit.onCall = [&](const QString &call) {
            if (cmdGet->isEnabled())
                enabledDuring << call;
        };
        // From the keyboard: the focus stays on the button, never moving to a relay button.
        QCOMPARE(QApplication::focusWidget(), cmdGet);
        // Space presses the button that has the focus. Had the focus moved to a relay button, the
        // next key press would switch a relay instead.
        QTest::keyClick(cmdGet, Qt::Key_Space);
        QCOMPARE(enabledDuring, QStringList());
        QVERIFY(cmdGet->isEnabled());
        QCOMPARE(QApplication::focusWidget(), cmdGet);
    }
}

// The period is the interval times 1000 and must fit a signed 16-bit number: 32 gives 32000, while
// 33 would give 33000, above the limit of 32767. An interval of 0 is accepted and leaves the item
// checked, but the timer does not run.
void TestRefresh::timerItemSetsThePeriod_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("errorNumber"); // empty: the status line is left alone
    QTest::newRow("0: checked, no ticks") << 0 << true << false << 0 << QString();
    QTest::newRow("3") << 3 << true << true << 3000 << QString();
    QTest::newRow("32") << 32 << true << true << 32000 << QString();
    QTest::newRow("33 does not fit") << 33 << false << false << 0 << "(6)";
    QTest::newRow("-1 is negative") << -1 << false << false << 0 << "(380)";
}

void TestRefresh::timerItemSetsThePeriod()
{
    QFETCH(int, interval);
    QFETCH(bool, checked);
    QFETCH(bool, active);
    QFETCH(int, period);
    QFETCH(QString, errorNumber);
    Panel panel;
    // The window is already open at this point; the menu item reads gInterval when it is switched
    // on.
    gInterval = qint16(interval);
    panel.unit.calls.clear();
    panel.toggleTimer();
    QCOMPARE(panel.action("mnuSetupTimer")->isChecked(), checked);
    QCOMPARE(panel.timer()->isActive(), active);
    // Where switching on is refused, no period is set, so there is none to compare.
    if (checked)
        QCOMPARE(panel.timer()->interval(), period);
    if (errorNumber.isEmpty()) {
        QVERIFY(panel.statusLine().isEmpty());
    } else {
        QVERIFY2(panel.statusLine().startsWith(QStringLiteral("エラー：'")),
                 qPrintable(panel.statusLine()));
        QVERIFY(panel.statusLine().endsWith(errorNumber));
    }
    QVERIFY(panel.unit.calls.isEmpty()); // switching on does not refresh at once
    QCOMPARE(panel.endProgramCalls, 0);
}

void TestRefresh::timerItemPicksUpTheCurrentInterval()
{
    Panel panel;
    panel.toggleTimer();
    // The interval is 3 seconds unless a test changes it.
    QCOMPARE(panel.timer()->interval(), 3000);
    panel.toggleTimer();
    QVERIFY(!panel.action("mnuSetupTimer")->isChecked());
    QVERIFY(!panel.timer()->isActive());
    // The new interval is set while the timer is off, so the 5000 below shows that it is read anew
    // at each switching on, not kept from the first time.
    gInterval = 5;
    panel.toggleTimer();
    QVERIFY(panel.timer()->isActive());
    QCOMPARE(panel.timer()->interval(), 5000);
}

void TestRefresh::pollingRefreshesOnEachTick()
{
    Panel panel;
    scriptDistinctValues(panel.unit);
    gInterval = 1;
    panel.unit.calls.clear();
    panel.toggleTimer();
    // The first tick is due after one second. The wait ends as soon as a whole refresh of 29 calls
    // is recorded, and the ten seconds leave room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(panel.unit.calls.size() >= 29, 10000);
    panel.toggleTimer();
    // Further ticks may have added calls, so only the first 29 are compared.
    QCOMPARE(panel.unit.calls.mid(0, 29), FakeZD6152::fullRefresh());
    // Polling fills the boxes, Text1 with 231, but leaves all five sliders at 0.
    QCOMPARE(sliderValues(panel), QList<int>(5, 0));
    QCOMPARE(panel.text("Text1"), QString::number(outputValues(panel.unit).first()));
}
