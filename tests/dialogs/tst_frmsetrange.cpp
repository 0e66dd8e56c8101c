// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "frmSetRange.h"
#include "rangecode.h"
#include "tst_widgets.h"

#include <array>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the range dialog through its eight rows of range list, rate list and check box, and
// compares the eight public code members and mFlgStatus afterwards. Controls are found by array
// name, such as "cboRange(2)", where index 2 belongs to channel 3. A test presets the members
// through the Fixture, works the controls and ends with OK, Cancel or the close box. OK writes all
// eight codes and sets the flag to -1; the other ways leave the codes and set it to 0.
QString indexed(const char *name, int index)
{
    return arrayName(QLatin1StringView(name), index);
}

// Gathers the members in channel order, so that element i belongs to the row of controls with
// index i: element 3 is mAi4ch_Range.
std::array<qint32, 8> codes(const frmSetRange &d)
{
    return {d.mAi1ch_Range, d.mAi2ch_Range, d.mAi3ch_Range, d.mAi4ch_Range,
            d.mAi5ch_Range, d.mAi6ch_Range, d.mAi7ch_Range, d.mAi8ch_Range};
}

void setCodes(frmSetRange &d, qint32 code)
{
    d.mAi1ch_Range = d.mAi2ch_Range = d.mAi3ch_Range = d.mAi4ch_Range = code;
    d.mAi5ch_Range = d.mAi6ch_Range = d.mAi7ch_Range = d.mAi8ch_Range = code;
}

// As a QList the codes can be compared in one QCOMPARE, which names the first index that differs.
QList<qint32> asList(const std::array<qint32, 8> &a)
{
    return QList<qint32>(a.begin(), a.end());
}

// A dialog shown and active, its properties optionally preset by the caller.
struct Fixture
{
    std::unique_ptr<frmSetRange> dialog = std::make_unique<frmSetRange>();

    explicit Fixture(qint32 presetCodes = 0)
    {
        // Set before the dialog is shown, so the tests also see that loading leaves the members
        // alone and does not take the rows from them.
        setCodes(*dialog, presetCodes);
        dialog->show();
        dialog->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(dialog.get());
    }
    QComboBox *range(int i) const { return dialog->findChild<QComboBox *>(indexed("cboRange", i)); }
    QComboBox *rate(int i) const { return dialog->findChild<QComboBox *>(indexed("cboRate", i)); }
    QCheckBox *measure(int i) const
    {
        return dialog->findChild<QCheckBox *>(indexed("chkMeasure", i));
    }
    QPushButton *button(const char *name) const
    {
        return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    }
};

} // namespace

// Checks a dialog that was never shown: the zeros come from construction and not from loading.
void TestFrmSetRange::newDialogHoldsZeros()
{
    frmSetRange dialog;
    QCOMPARE(asList(codes(dialog)), QList<qint32>(8, 0));
    QCOMPARE(dialog.mFlgStatus, qint16(0));
}

void TestFrmSetRange::loadFillsEveryRow()
{
    Fixture f;
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("アナログ・レンジ設定"));
    QCOMPARE(f.button("cmdOk")->text(), QStringLiteral("O K"));
    QCOMPARE(f.button("cmdCansel")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    QVERIFY(f.button("cmdOk")->isDefault());
    const QStringList ranges{QStringLiteral("０～＋２．５Ｖ"),
                             QStringLiteral("－２．５～＋２．５Ｖ")};
    const QStringList rates{QStringLiteral("１．８８Hz"), QStringLiteral("３．７６Hz"),
                            QStringLiteral("７．５１Hz"), QStringLiteral("１５．０Hz"),
                            QStringLiteral("３０．０Hz"), QStringLiteral("６１．６Hz"),
                            QStringLiteral("８４．５Hz"), QStringLiteral("１０１．１Hz")};
    // The item data is what goes into the code, and it does not follow the position: the fourth
    // item, 15.0 Hz, holds 0, and the items after it go on with 0x400.
    const QList<int> rateValues{0x100, 0x200, 0x300, 0, 0x400, 0x500, 0x600, 0x700};
    const QString digits = QStringLiteral("１２３４５６７８");

    // Starts below any valid position, so a first row at y = 0 would pass too.
    int previousTop = -1;
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(f.dialog->findChild<QLabel *>(indexed("lblCh", i))->text(),
                 QStringLiteral("Ｃｈ．") + digits[i]);
        QComboBox *range = f.range(i);
        QComboBox *rate = f.rate(i);
        QVERIFY(!range->isEditable() && !rate->isEditable());
        QCOMPARE(range->count(), 2);
        QCOMPARE(rate->count(), 8);
        for (int item = 0; item < 2; ++item) {
            QCOMPARE(range->itemText(item), ranges[item]);
            QCOMPARE(range->itemData(item).toInt(), item);
        }
        for (int item = 0; item < 8; ++item) {
            QCOMPARE(rate->itemText(item), rates[item]);
            QCOMPARE(rate->itemData(item).toInt(), rateValues[item]);
        }
        QCOMPARE(range->currentIndex(), 0);
        // Each row starts on range 0 and 15.0 Hz, ticked, which gives the code 0 + 0 = 0. Other
        // tests rely on this when they expect 0 for rows they did not touch.
        QCOMPARE(rate->currentText(), QStringLiteral("１５．０Hz"));
        QVERIFY(f.measure(i)->isChecked());
        QVERIFY(range->isEnabled() && rate->isEnabled());
        QCOMPARE(f.measure(i)->text(), QString());
        // Each row must lie strictly below the one before, so the index order is also the order on
        // the screen.
        QVERIFY(range->y() > previousTop);
        previousTop = range->y();
    }
}

void TestFrmSetRange::focusOrderIsRowByRow()
{
    Fixture f;
    QCOMPARE(QApplication::focusWidget(), f.range(0));
    QList<QWidget *> expected;
    // Tab goes through range, rate and check box of a row before the next row, and to the two
    // buttons last: 8 * 3 + 2 = 26 stops.
    for (int i = 0; i < 8; ++i)
        expected << f.range(i) << f.rate(i) << f.measure(i);
    expected << f.button("cmdOk") << f.button("cmdCansel");
    // Starts at 1 because the focus is already on expected[0]; each Tab goes to the widget that
    // has the focus at that moment.
    for (int n = 1; n < expected.size(); ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[n]);
    }
}

void TestFrmSetRange::okStoresTheCodes_data()
{
    // row, range and rate are item positions counted from 0, and code is what that row's member
    // must hold after OK.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("measured");
    QTest::addColumn<qint32>("code");

    QTest::newRow("nothing changed") << 0 << 0 << 3 << true << 0;
    // Item 7 of the rates holds 0x700 and item 1 of the ranges holds 1, so the sum is 0x701.
    QTest::newRow("-2.5..+2.5 V at 101.1 Hz") << 2 << 1 << 7 << true << 0x701;
    QTest::newRow("0..+2.5 V at 1.88 Hz") << 7 << 0 << 0 << true << 0x100;
    QTest::newRow("15.0 Hz adds 0") << 4 << 1 << 3 << true << 0x001;
    QTest::newRow("30.0 Hz adds 0x400") << 5 << 0 << 4 << true << 0x400;
    // Range and rate are chosen as well, to show that an unticked row ignores them and gives
    // RangeNotMeasured.
    QTest::newRow("unticked row") << 1 << 1 << 7 << false << RangeNotMeasured;
}

void TestFrmSetRange::okStoresTheCodes()
{
    QFETCH(int, row);
    QFETCH(int, range);
    QFETCH(int, rate);
    QFETCH(bool, measured);
    QFETCH(qint32, code);

    // 55 is not a code that a row can give, so a member that OK failed to write would stand out
    // from the expected 0.
    Fixture f(55);
    f.range(row)->setCurrentIndex(range);
    f.rate(row)->setCurrentIndex(rate);
    // The box starts ticked, so one click unticks it.
    if (!measured)
        QTest::mouseClick(f.measure(row), Qt::LeftButton);
    QTest::mouseClick(f.button("cmdOk"), Qt::LeftButton);

    // The seven rows left alone are written too, with the 0 of their starting choices in place of
    // 55.
    QList<qint32> expected(8, 0);
    expected[row] = code;
    QCOMPARE(asList(codes(*f.dialog)), expected);
    QCOMPARE(f.dialog->mFlgStatus, qint16(-1));
    QVERIFY(!f.dialog->isVisible());
}

void TestFrmSetRange::untickDisablesTickRestores()
{
    Fixture f;
    // Choices other than the starting ones, so that a reset on unticking or ticking would be
    // noticed below.
    f.range(3)->setCurrentIndex(1);
    f.rate(3)->setCurrentIndex(6);
    QTest::mouseClick(f.measure(3), Qt::LeftButton);
    QVERIFY(!f.range(3)->isEnabled());
    QVERIFY(!f.rate(3)->isEnabled());
    // The neighbours stay enabled: a check box acts on its own row only.
    QVERIFY(f.range(2)->isEnabled() && f.range(4)->isEnabled());

    f.measure(3)->setFocus();
    // Space ticks the box again, so the way back is tried by keyboard where the way out was tried
    // by mouse.
    QTest::keyClick(f.measure(3), Qt::Key_Space);
    QVERIFY(f.range(3)->isEnabled());
    QVERIFY(f.rate(3)->isEnabled());
    QCOMPARE(f.range(3)->currentIndex(), 1);
    QCOMPARE(f.rate(3)->currentIndex(), 6);

    QTest::mouseClick(f.button("cmdOk"), Qt::LeftButton);
    // Rate item 6 holds 0x600 and range item 1 holds 1; the sum 0x601 shows that the restored
    // choices are the ones stored.
    QCOMPARE(f.dialog->mAi4ch_Range, 0x601);
}

void TestFrmSetRange::cancelKeepsTheCodes_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("cmdCansel") << false;
    QTest::newRow("close box") << true;
}

void TestFrmSetRange::cancelKeepsTheCodes()
{
    QFETCH(bool, closeBox);
    Fixture f(0x205);
    // Preset to the value of OK, so that the 0 checked below must have been written by the
    // cancelling.
    f.dialog->mFlgStatus = -1;
    // Two changes that would alter the codes of channels 1 and 2 if they were stored.
    f.range(0)->setCurrentIndex(1);
    QTest::mouseClick(f.measure(1), Qt::LeftButton);
    if (closeBox)
        f.dialog->close();
    else
        QTest::mouseClick(f.button("cmdCansel"), Qt::LeftButton);
    QCOMPARE(f.dialog->mFlgStatus, qint16(0));
    QCOMPARE(asList(codes(*f.dialog)), QList<qint32>(8, 0x205));
    QVERIFY(!f.dialog->isVisible());
}

void TestFrmSetRange::keysOnListAndCheckBox_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<qint16>("flag");
    QTest::addColumn<qint32>("code"); // every channel's code afterwards

    // One control of each kind, each in a different row. Enter has to act as OK and Esc as Cancel
    // although the focus is not on a button.
    for (const char *control : {"cboRange(2)", "cboRate(5)", "chkMeasure(7)"}) {
        QTest::addRow("Enter on %s", control) << control << int(Qt::Key_Return) << qint16(-1) << 0;
        QTest::addRow("keypad Enter on %s", control)
            << control << int(Qt::Key_Enter) << qint16(-1) << 0;
        QTest::addRow("Esc on %s", control) << control << int(Qt::Key_Escape) << qint16(0) << 77;
    }
}

void TestFrmSetRange::keysOnListAndCheckBox()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(qint16, flag);
    QFETCH(qint32, code);

    Fixture f(77);
    f.dialog->mFlgStatus = 1; // neither result, so the key's own write shows
    // The name in the table already holds the index, so it is used as it stands.
    auto *widget = f.dialog->findChild<QWidget *>(control);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, static_cast<Qt::Key>(key));
    QCOMPARE(f.dialog->mFlgStatus, flag);
    // Enter stores the untouched rows, eight times 0; Esc leaves the preset 77.
    QCOMPARE(asList(codes(*f.dialog)), QList<qint32>(8, code));
    QVERIFY(!f.dialog->isVisible());
}

// Hiding the dialog does not reset it: a second show finds the same choices, and a second OK
// stores the same codes.
void TestFrmSetRange::shownAgainKeepsTheChoices()
{
    Fixture f;
    f.range(6)->setCurrentIndex(1);
    f.rate(6)->setCurrentIndex(0);
    QTest::mouseClick(f.measure(0), Qt::LeftButton);
    QTest::mouseClick(f.button("cmdOk"), Qt::LeftButton);
    QVERIFY(!f.dialog->isVisible());

    f.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
    QCOMPARE(f.range(6)->currentIndex(), 1);
    QCOMPARE(f.rate(6)->currentIndex(), 0);
    QVERIFY(!f.measure(0)->isChecked());
    QVERIFY(!f.range(0)->isEnabled());
    // Still two items, so showing again does not fill the lists a second time.
    QCOMPARE(f.range(6)->count(), 2);
    QTest::mouseClick(f.button("cmdOk"), Qt::LeftButton);
    // Rate item 0 holds 0x100 and range item 1 holds 1, which makes 0x101.
    QCOMPARE(f.dialog->mAi7ch_Range, 0x101);
    QCOMPARE(f.dialog->mAi1ch_Range, RangeNotMeasured);
}
