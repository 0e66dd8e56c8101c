// SPDX-License-Identifier: GPL-3.0-or-later
// The unit's bytes as text: UTF-8 kept, Shift_JIS decoded, and what is neither shown as such.

#include "utf8orshiftjis.h"

#include <QTest>

// Checks utf8OrShiftJis against a table of byte strings. One slot fills the table with the bytes
// and the text expected of them, and the other converts a row's bytes and compares.
class tst_Utf8OrShiftJis : public QObject
{
    Q_OBJECT

private slots:
    void bytesBecomeText_data();
    void bytesBecomeText();
};

void tst_Utf8OrShiftJis::bytesBecomeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ASCII") << QByteArray("DI3 ON CNT3=12") << QStringLiteral("DI3 ON CNT3=12");
    // The bytes are those of the literal as compiled, so this row counts on string literals being
    // encoded as UTF-8.
    QTest::newRow("UTF-8") << QByteArray("接点入力 ３") << QStringLiteral("接点入力 ３");
    QTest::newRow("Shift_JIS") << QByteArray("\x83\x65\x83\x58\x83\x67")
                               << QStringLiteral("テスト");
    QTest::newRow("Shift_JIS half-width") << QByteArray("\xb1\xb2 ON") << QStringLiteral("ｱｲ ON");
    QTest::newRow("Shift_JIS cut after a lead byte")
        << QByteArray("\x83\x65\x83") << QStringLiteral("テ\uFFFD");
    // The bytes 85 40 a0 become two U+FFFD: the pair 85 40 gives one, without its 40 showing as
    // "@", and a0 gives the other.
    QTest::newRow("not Shift_JIS")
        << QByteArray("\x83\x65\x85\x40\xa0 x") << QStringLiteral("テ\uFFFD\uFFFD x");
    QTest::newRow("not Shift_JIS, with a 0x1A byte")
        << QByteArray("\x83\x65\x1a\x85\x40") << QStringLiteral("テ\u001A\uFFFD");
}

void tst_Utf8OrShiftJis::bytesBecomeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(utf8OrShiftJis(bytes), text);
}

QTEST_GUILESS_MAIN(tst_Utf8OrShiftJis)
#include "tst_utf8orshiftjis.moc"
