// SPDX-License-Identifier: GPL-3.0-or-later
#include "rangecode.h"
#include "tst_logic.h"

#include <QTest>

// Checks that rangeCode joins a range and a rate into one number, over all sixteen pairs of list
// items, and gives a negative mark for an unmeasured channel.
void TestRangeCode::codeIsRateNumberTimes256PlusRangeNumber_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint32>("code");

    // Rate numbers down the list; 15.0 Hz, the fourth item, is rate 0.
    const int rateNumber[] = {1, 2, 3, 0, 4, 5, 6, 7};
    // The loops below index both lists by fixed counts, so the sizes are checked first.
    QCOMPARE(rateItems().size(), 8);
    QCOMPARE(rangeItems().size(), 2);
    // Range item 1 with rate item 7 expects 7 * 256 + 1 = 1793.
    for (int range = 0; range < 2; ++range)
        for (int rate = 0; rate < 8; ++rate)
            QTest::addRow("%s %s", qPrintable(rangeItems()[range].text),
                          qPrintable(rateItems()[rate].text))
                << range << rate << rateNumber[rate] * 256 + range;
}

void TestRangeCode::codeIsRateNumberTimes256PlusRangeNumber()
{
    QFETCH(int, range);
    QFETCH(int, rate);
    QFETCH(qint32, code);
    QCOMPARE(rangeCode(true, rangeItems()[range].value, rateItems()[rate].value), code);
}

void TestRangeCode::unmeasuredChannel()
{
    QCOMPARE(rangeCode(false, 1, 0x700), RangeNotMeasured);
    // Measured codes run from 0 to 1793, so a negative mark cannot be mistaken for one.
    QVERIFY(RangeNotMeasured < 0);
}
