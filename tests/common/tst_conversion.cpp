// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion.h"
#include "failure.h"
#include "failurenumbers.h"
#include "numbertext.h"
#include "twips.h"

#include <QTest>

// Checks the conversions from variants and typed text to 16 and 32 bit integers, the texts made
// from numbers, states and failures, and the scaling of twips to pixels. The conversion tests are
// driven by tables: a _data method fills the rows, and the slot of the same name runs once for
// each. The cases centre on rounding halves to the even neighbour, on the limits of each type, and
// on telling a number that is too large (Overflow) from something that is no number
// (TypeMismatch).
class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    void toInt32_data();
    void toInt32();
    void textConversion_data();
    void textConversion();
    void readingAndConversionAgree();
    void texts();
    void twips();
};

void TestConversion::toInt32_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("ok");
    // The column has two meanings, chosen by ok, so one comparison per outcome is enough in
    // toInt32().
    QTest::addColumn<int>("expected"); // result, or the failure number
    using FailureNumber::Overflow;
    using FailureNumber::TypeMismatch;

    QTest::newRow("int") << QVariant(-5) << true << -5;
    QTest::newRow("max") << QVariant(2147483647) << true << 2147483647;
    // The literal 2147483648 does not fit an int, so the value is made as 64 bits and cast back;
    // QTest wants each cell to have exactly its column's type.
    QTest::newRow("min") << QVariant(qint64(-2147483648LL)) << true << int(-2147483648LL);
    QTest::newRow("short") << QVariant::fromValue<short>(-7) << true << -7;
    QTest::newRow("uchar") << QVariant::fromValue<uchar>(200) << true << 200;
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, where rounding away from zero
    // would give 3 and 4.
    QTest::newRow("2.5 to even") << QVariant(2.5) << true << 2;
    QTest::newRow("3.5 to even") << QVariant(3.5) << true << 4;
    QTest::newRow("-2.5 to even") << QVariant(-2.5) << true << -2;
    QTest::newRow("0.4") << QVariant(0.4) << true << 0;
    QTest::newRow("2.6 float") << QVariant(2.6f) << true << 3;
    QTest::newRow("text 2.5") << QVariant(QStringLiteral("2.5")) << true << 2;
    QTest::newRow("text blanks") << QVariant(QStringLiteral("  42 ")) << true << 42;
    QTest::newRow("1e10") << QVariant(1e10) << false << Overflow;
    // The half lies between 2147483647 and the even 2147483648, so it rounds up to one past the
    // maximum. Cutting off the fraction would wrongly let it pass.
    QTest::newRow("max + 0.5") << QVariant(2147483647.5) << false << Overflow;
    QTest::newRow("qint64 over") << QVariant(qint64(2147483648LL)) << false << Overflow;
    QTest::newRow("uint over") << QVariant(uint(4000000000u)) << false << Overflow;
    QTest::newRow("infinity") << QVariant(qInf()) << false << Overflow;
    // NaN counts as a number out of range, like infinity, not as a wrong type.
    QTest::newRow("nan") << QVariant(qQNaN()) << false << Overflow;
    QTest::newRow("text over") << QVariant(QStringLiteral("9999999999")) << false << Overflow;
    QTest::newRow("abc") << QVariant(QStringLiteral("abc")) << false << TypeMismatch;
    QTest::newRow("empty text") << QVariant(QString()) << false << TypeMismatch;
    QTest::newRow("null") << QVariant() << false << TypeMismatch;
    // A bool is refused, although QVariant's own toInt() would turn true into 1.
    QTest::newRow("bool") << QVariant(true) << false << TypeMismatch;
}

void TestConversion::toInt32()
{
    QFETCH(QVariant, value);
    QFETCH(bool, ok);
    QFETCH(int, expected);
    try {
        // The leading :: is required: inside this class the plain name finds the test slot, which
        // takes no arguments.
        const qint32 result = ::toInt32(value);
        QVERIFY2(ok, qPrintable(QStringLiteral("converted to %1").arg(result)));
        QCOMPARE(result, expected);
    } catch (const Failure &failure) {
        QVERIFY2(!ok, qPrintable(failure.description()));
        QCOMPARE(failure.number(), expected);
        QVERIFY(!failure.description().isEmpty());
    }
}

void TestConversion::textConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status"); // NumberText::Status for 32 bits
    QTest::addColumn<qint64>("value");
    // Tells whether the rounded value, not the typed text, fits 16 bits.
    QTest::addColumn<bool>("fits16");

    const int N = NumberText::Number, X = NumberText::NotANumber;
    QTest::newRow("20000") << "20000" << N << qint64(20000) << true;
    QTest::newRow("-5") << "-5" << N << qint64(-5) << true;
    QTest::newRow("+7") << "+7" << N << qint64(7) << true;
    QTest::newRow("blanks") << "  7  " << N << qint64(7) << true;
    QTest::newRow("tab") << "\t3" << N << qint64(3) << true;
    QTest::newRow("2.5") << "2.5" << N << qint64(2) << true;
    QTest::newRow("3.5") << "3.5" << N << qint64(4) << true;
    QTest::newRow("-2.5") << "-2.5" << N << qint64(-2) << true;
    QTest::newRow("0.4") << "0.4" << N << qint64(0) << true;
    // Any digit beyond the half breaks the tie, so this gives 3, while the trailing zeros of
    // 2.5000 leave it a tie that gives 2.
    QTest::newRow("2.50001") << "2.50001" << N << qint64(3) << true;
    QTest::newRow("2.5000") << "2.5000" << N << qint64(2) << true;
    QTest::newRow(".5") << ".5" << N << qint64(0) << true;
    QTest::newRow("7.") << "7." << N << qint64(7) << true;
    QTest::newRow("32767") << "32767" << N << qint64(32767) << true;
    // The tie goes to the even 32768, which still reads as a 32 bit number but is one too large
    // for 16 bits.
    QTest::newRow("32767.5") << "32767.5" << N << qint64(32768) << false;
    QTest::newRow("-32768") << "-32768" << N << qint64(-32768) << true;
    QTest::newRow("-32769") << "-32769" << N << qint64(-32769) << false;
    QTest::newRow("40000") << "40000" << N << qint64(40000) << false;
    QTest::newRow("int max") << "2147483647" << N << qint64(2147483647) << false;
    // In the rows that are not numbers the 0 is a filler: textConversion() compares value only
    // when a number was read or converted.
    QTest::newRow("empty") << "" << X << qint64(0) << false;
    QTest::newRow("blanks only") << "   " << X << qint64(0) << false;
    QTest::newRow("word") << "abc" << X << qint64(0) << false;
    QTest::newRow("digits letter") << "12a" << X << qint64(0) << false;
    QTest::newRow("sign only") << "-" << X << qint64(0) << false;
    QTest::newRow("dot only") << "." << X << qint64(0) << false;
    QTest::newRow("sign blank") << "- 5" << X << qint64(0) << false;
    QTest::newRow("inner blank") << "1 2" << X << qint64(0) << false;
    QTest::newRow("exponent") << "1e3" << X << qint64(0) << false;
    QTest::newRow("grouping") << "1,000" << X << qint64(0) << false;
    QTest::newRow("hex") << "0x10" << X << qint64(0) << false;
    QTest::newRow("decimal comma") << "2,5" << X << qint64(0) << false;
    QTest::newRow("full-width") << "２０" << X << qint64(0) << false;
}

void TestConversion::textConversion()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(qint64, value);
    QFETCH(bool, fits16);

    const NumberText number = readNumber(text);
    QCOMPARE(int(number.status), status);
    if (status == NumberText::Number)
        QCOMPARE(number.value, value);

    bool converted16 = true;
    try {
        QCOMPARE(qint64(textToInt16(text)), value);
    } catch (const Failure &failure) {
        converted16 = false;
        // The failure must match what readNumber found: "40000" reads as a number and so overflows
        // 16 bits, while "abc" is a type mismatch.
        QCOMPARE(failure.number(), status == NumberText::Number ? FailureNumber::Overflow
                                                                : FailureNumber::TypeMismatch);
    }
    QCOMPARE(converted16, fits16);
}

// A text that reads as a number converts or overflows; one that does not read never converts.
void TestConversion::readingAndConversionAgree()
{
    const QStringList texts{"9999999999",        "-9999999999",   "99999999999999999999999",
                            "2147483647.5",      "-2147483648.5", "-2147483647.5",
                            "00000000000000001", "  -0.5  "};
    for (const QString &text : texts) {
        // Any status but NotANumber counts as reading, so texts far beyond 32 bits belong here
        // too.
        const bool reads = readNumber(text).status != NumberText::NotANumber;
        QVERIFY2(reads, qPrintable(text));
        // Both outcomes are accepted, a result or an overflow; only a failure with another number
        // breaks the agreement.
        try {
            textToInt32(text);
        } catch (const Failure &failure) {
            QCOMPARE(failure.number(), FailureNumber::Overflow);
        }
    }
    // The tie between -2147483648 and -2147483649 goes to the even one, which is the minimum and
    // still fits.
    QCOMPARE(textToInt32(QStringLiteral("-2147483648.5")), qint32(-2147483648LL));
    QCOMPARE(textToInt32(QStringLiteral("00000000000000001")), 1);
    QCOMPARE(textToInt32(QStringLiteral("  -0.5  ")), 0);
}

void TestConversion::texts()
{
    QCOMPARE(decimalText(20000), QStringLiteral("20000"));
    QCOMPARE(decimalText(-5), QStringLiteral("-5"));
    QCOMPARE(decimalText(2147483647), QStringLiteral("2147483647"));
    QCOMPARE(stateText(1), QStringLiteral("ON"));
    // Only 1 is ON; other nonzero values such as 2 and -1 are OFF, unlike a C++ truth test.
    for (const qint32 state : {0, 2, -1})
        QCOMPARE(stateText(state), QStringLiteral("OFF"));
    QCOMPARE(errorLine(Failure(QStringLiteral("接続できません"), 10061)),
             QStringLiteral("エラー：'接続できません' (10061)"));
    // An empty description keeps its quotes, so the line's form stays the same.
    QCOMPARE(errorLine(Failure(QString(), -1)), QStringLiteral("エラー：'' (-1)"));
}

// A twip is 1/1440 inch, so pixels are twips * dpi / 1440, rounded to the nearest: at 96 dpi 7
// twips are 0.47 pixels and give 0, 8 are 0.53 and give 1.
void TestConversion::twips()
{
    QCOMPARE(twipsToPixels(1440, 96), 96);
    QCOMPARE(twipsToPixels(6840, 96), 456);
    QCOMPARE(twipsToPixels(255, 96), 17);
    QCOMPARE(twipsToPixels(7, 96), 0);
    QCOMPARE(twipsToPixels(8, 96), 1);
    QCOMPARE(twipsToPixels(1440, 120), 120);
}

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
