// SPDX-License-Identifier: GPL-3.0-or-later
#include "awaitcall.h"
#include "connectline.h"
#include "failure.h"
#include "failurenumbers.h"
#include "fakezd6152.h"
#include "pollingperiod.h"
#include "tst_monitor.h"

#include <QPoint>
#include <QTest>

// Fixes the spacing of the line: three blanks follow the 14 characters of "CONNECT ZD6152", and
// two stand between the texts. With three empty texts that leaves 14 + 3 + 2 + 2 = 21 characters,
// so the trailing blanks count.
void TestMonitorLogic::connectLine_data()
{
    QTest::addColumn<QString>("devInfo1");
    QTest::addColumn<QString>("devInfo2");
    QTest::addColumn<QString>("devInfo3");
    QTest::addColumn<QString>("line");
    QTest::newRow("three empty texts: 21 characters")
        << QString() << QString() << QString() << QStringLiteral("CONNECT ZD6152       ");
    QTest::newRow("texts") << QStringLiteral("Vendor") << QStringLiteral("ZD6152")
                           << QStringLiteral("1.0") << "CONNECT ZD6152   Vendor  ZD6152  1.0";
    QTest::newRow("blanks kept") << QStringLiteral(" a ") << QStringLiteral("b")
                                 << QStringLiteral("") << "CONNECT ZD6152    a   b  ";
}

void TestMonitorLogic::connectLine()
{
    QFETCH(QString, devInfo1);
    QFETCH(QString, devInfo2);
    QFETCH(QString, devInfo3);
    QFETCH(QString, line);
    // The leading :: reaches the free function; without it the name would find this test method.
    QCOMPARE(::connectLine(devInfo1, devInfo2, devInfo3), line);
    // Checks the literal in the data row itself, since a blank lost from it is hard to see.
    if (devInfo1.isEmpty() && devInfo2.isEmpty() && devInfo3.isEmpty())
        QCOMPARE(line.size(), 21);
}

// The values are a double, a string and an integer, so the test also covers their conversion to
// text: 2.5 shows as "2.5" and 7 as "7".
void TestMonitorLogic::readConnectLineReadsInOrder()
{
    FakeZD6152 unit;
    unit.results[QStringLiteral("DevInfo1")] = 2.5;
    unit.results[QStringLiteral("DevInfo2")] = QStringLiteral("abc");
    unit.results[QStringLiteral("DevInfo3")] = 7;
    QCOMPARE(awaitCall(readConnectLine(unit)), QStringLiteral("CONNECT ZD6152   2.5  abc  7"));
    QCOMPARE(unit.calls, QStringList({"DevInfo1", "DevInfo2", "DevInfo3"}));
}

void TestMonitorLogic::valueWithoutTextFailsTheConnectLine_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("nothing") << QVariant();
    QTest::newRow("a list") << QVariant(QVariantList{1, 2});
    QTest::newRow("a point") << QVariant(QPoint(1, 2));
}

// Such a value never shows as an empty text: the read fails and the next one is not made.
void TestMonitorLogic::valueWithoutTextFailsTheConnectLine()
{
    QFETCH(QVariant, value);
    FakeZD6152 unit;
    unit.results[QStringLiteral("DevInfo2")] = value;
    try {
        awaitCall(readConnectLine(unit));
        // Reached only if no Failure was thrown.
        QFAIL("a value without a text form made a connect line");
    } catch (const Failure &failure) {
        QCOMPARE(failure.number(), FailureNumber::TypeMismatch);
        QVERIFY(failure.description().contains(QStringLiteral("DevInfo2")));
    }
    // DevInfo3 is missing from the list, which shows that reading stopped at the bad value.
    QCOMPARE(unit.calls, QStringList({"DevInfo1", "DevInfo2"}));
}

void TestMonitorLogic::readConnectLineStopsAtAFailure()
{
    FakeZD6152 unit;
    unit.failOn = QStringLiteral("DevInfo2");
    QVERIFY_THROWS_EXCEPTION(Failure, awaitCall(readConnectLine(unit)));
    // The fake records a call before failing it, so the refused DevInfo2 is listed too.
    QCOMPARE(unit.calls, QStringList({"DevInfo1", "DevInfo2"}));
}

// Seconds become milliseconds within 16 bits: 32 * 1000 = 32000 fits below 32767, 33 * 1000 =
// 33000 does not. Overflow wins over the sign: -32 gives -32000, which fits and is refused as
// negative, while -33 gives -33000, below -32768, and overflows.
void TestMonitorLogic::pollingPeriod_data()
{
    QTest::addColumn<qint16>("interval");
    QTest::addColumn<int>("period"); // -1: no valid period
    QTest::addColumn<qint32>("failureNumber");
    // The casts are needed because a row value must have exactly the type of its column.
    QTest::newRow("0: no ticks") << qint16(0) << 0 << 0;
    QTest::newRow("3") << qint16(3) << 3000 << 0;
    QTest::newRow("32") << qint16(32) << 32000 << 0;
    QTest::newRow("33 overflows") << qint16(33) << -1 << FailureNumber::Overflow;
    QTest::newRow("32767 overflows") << qint16(32767) << -1 << FailureNumber::Overflow;
    QTest::newRow("-1 is negative") << qint16(-1) << -1 << FailureNumber::InvalidPropertyValue;
    QTest::newRow("-32 is negative") << qint16(-32) << -1 << FailureNumber::InvalidPropertyValue;
    QTest::newRow("-33 overflows") << qint16(-33) << -1 << FailureNumber::Overflow;
}

void TestMonitorLogic::pollingPeriod()
{
    QFETCH(qint16, interval);
    QFETCH(int, period);
    QFETCH(qint32, failureNumber);
    // Rows with a valid period end here; their failure number of 0 is not looked at.
    if (period >= 0) {
        QCOMPARE(int(::pollingPeriod(interval)), period);
        return;
    }
    try {
        ::pollingPeriod(interval);
        QFAIL("no failure");
    } catch (const Failure &failure) {
        QCOMPARE(failure.number(), failureNumber);
    }
}
