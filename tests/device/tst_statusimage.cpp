// SPDX-License-Identifier: GPL-3.0-or-later
// The status image: decoding the block of input registers the unit answers with.

#include "statusimage.h"

#include <QTest>

using namespace RegisterMap;

// Register blocks are built by hand or by encodeStatusImage and passed through decodeStatusImage,
// which returns an empty optional for a block it refuses. The tests cover the place and sign of
// the values, the way back to registers, wrong sizes, and values out of range.
class tst_StatusImage : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryChannel();
    void roundTrips();
    void refusesBadImages_data();
    void refusesBadImages();
    void takesValuesAsTheUnitSendsThem_data();
    void takesValuesAsTheUnitSendsThem();
};

// A register's address is the start of its group plus the channel counted from 0, and a counter
// takes two registers. Words are read as signed: 0xFF85 is 65413 - 65536 = -123, and the pair
// 0xFFFF, 0xFFFB is -5. Registers left at 0 show that no value spills into a neighbour.
void tst_StatusImage::decodesEveryChannel()
{
    StatusRegisterBlock registers{};
    registers[AinFirst + 0] = 0xFF85; // -123
    registers[AinFirst + 1] = 20000;
    registers[AinFirst + 3] = 0x8000; // -32768
    registers[DiFirst + 2] = 1;
    registers[CounterFirst + 0] = 0x1234; // high word first
    registers[CounterFirst + 1] = 0x5678;
    registers[CounterFirst + 2 * 5] = 0xFFFF; // -5
    registers[CounterFirst + 2 * 5 + 1] = 0xFFFB;
    registers[CounterFirst + 2 * 2] = 0x7FFF;
    registers[CounterFirst + 2 * 2 + 1] = 0xFFFF;
    registers[DoFirst + 3] = 1;
    registers[AoutFirst + 1] = 255;
    registers[PwmFirst + 2] = 10000;

    const auto image = decodeStatusImage(registers.data(), registers.size());
    QVERIFY(image);
    QCOMPARE(image->ain, (std::array<qint16, 4>{-123, 20000, 0, -32768}));
    QCOMPARE(image->di, (std::array<qint16, 6>{0, 0, 1, 0, 0, 0}));
    QCOMPARE(image->counter, (std::array<qint32, 6>{0x12345678, 0, 2147483647, 0, 0, -5}));
    QCOMPARE(image->relay, (std::array<qint16, 4>{0, 0, 0, 1}));
    QCOMPARE(image->aout, (std::array<qint16, 2>{0, 255}));
    QCOMPARE(image->pwm, (std::array<qint16, 3>{0, 0, 10000}));
}

void tst_StatusImage::roundTrips()
{
    StatusImage image;
    image.ain = {-10000, -1, 1, 10000};
    image.di = {1, 0, 1, 0, 1, 1};
    // 65535 and 65536 lie on either side of the carry into the high word, and the last two are the
    // limits of qint32.
    image.counter = {0, 1, 65535, 65536, 2147483647, -2147483647 - 1};
    image.relay = {1, 1, 0, 1};
    image.aout = {0, 128};
    image.pwm = {1, 5000, 9999};
    const StatusRegisterBlock registers = encodeStatusImage(image);
    // The words of 65536 are checked directly, since a round trip would also succeed if both
    // directions swapped them.
    QCOMPARE(registers[CounterFirst + 2 * 3], 1);
    QCOMPARE(registers[CounterFirst + 2 * 3 + 1], 0);
    QCOMPARE(decodeStatusImage(registers.data(), registers.size()), image);
}

void tst_StatusImage::refusesBadImages_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one register short") << StatusRegisters - 1;
    QTest::newRow("one register more") << StatusRegisters + 1;
    QTest::newRow("no registers") << 0;
}

void tst_StatusImage::refusesBadImages()
{
    QFETCH(int, count);
    // One register more than a full block, so that the largest count in the rows still stays
    // inside the array.
    const std::array<quint16, StatusRegisters + 1> registers{};
    QVERIFY(!decodeStatusImage(registers.data(), count));
    QVERIFY(!decodeStatusImage(nullptr, StatusRegisters));
}

void tst_StatusImage::takesValuesAsTheUnitSendsThem_data()
{
    QTest::addColumn<int>("address");
    // The word is an int because 0xFFFF and 0x8000 do not fit a signed 16-bit value; value is what
    // they read as, -1 and -32768.
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("value");
    QTest::newRow("contact input 2") << DiFirst + 1 << 2 << 2;
    QTest::newRow("relay 0xFFFF") << DoFirst << 0xFFFF << -1;
    QTest::newRow("analog output 300") << AoutFirst << 300 << 300;
    QTest::newRow("PWM output 10001") << PwmFirst + 2 << 10001 << 10001;
    QTest::newRow("PWM output 0x8000") << PwmFirst << 0x8000 << -32768;
}

// A value outside what the unit should send is shown as it is; the panel decides what it
// means (a state of 2 reads as off, a slider refuses an output it cannot take).
void tst_StatusImage::takesValuesAsTheUnitSendsThem()
{
    QFETCH(int, address);
    QFETCH(int, word);
    QFETCH(int, value);
    StatusRegisterBlock registers{};
    registers[address] = static_cast<quint16>(word);
    const std::optional<StatusImage> image = decodeStatusImage(registers.data(), StatusRegisters);
    QVERIFY(image);
    // The groups are tried from the highest start address down, so the first match is the right
    // one. Analog inputs and counters have no branch here, so rows must not use their addresses.
    const qint32 read = address >= PwmFirst    ? image->pwm[address - PwmFirst]
                        : address >= AoutFirst ? image->aout[address - AoutFirst]
                        : address >= DoFirst   ? image->relay[address - DoFirst]
                                               : image->di[address - DiFirst];
    QCOMPARE(read, value);
    // Encoding must give back the same block, so the odd value is neither clamped nor copied into
    // another register.
    QCOMPARE(encodeStatusImage(*image), registers);
}

// Decoding and encoding need no event loop, so this main creates no application object.
QTEST_APPLESS_MAIN(tst_StatusImage)
#include "tst_statusimage.moc"
