// SPDX-License-Identifier: GPL-3.0-or-later
// The status image: decoding the block of input registers the unit answers with.

#include "statusimage.h"

#include <QTest>

using namespace RegisterMap;

class tst_StatusImage : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryChannel();
    void roundTrips();
    void refusesBadImages_data();
    void refusesBadImages();
};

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
    QCOMPARE(image->di, (std::array<quint8, 6>{0, 0, 1, 0, 0, 0}));
    QCOMPARE(image->counter, (std::array<qint32, 6>{0x12345678, 0, 2147483647, 0, 0, -5}));
    QCOMPARE(image->relay, (std::array<quint8, 4>{0, 0, 0, 1}));
    QCOMPARE(image->aout, (std::array<quint16, 2>{0, 255}));
    QCOMPARE(image->pwm, (std::array<quint16, 3>{0, 0, 10000}));
}

void tst_StatusImage::roundTrips()
{
    StatusImage image;
    image.ain = {-10000, -1, 1, 10000};
    image.di = {1, 0, 1, 0, 1, 1};
    image.counter = {0, 1, 65535, 65536, 2147483647, -2147483647 - 1};
    image.relay = {1, 1, 0, 1};
    image.aout = {0, 128};
    image.pwm = {1, 5000, 9999};
    const StatusRegisterBlock registers = encodeStatusImage(image);
    QCOMPARE(registers[CounterFirst + 2 * 3], 1);
    QCOMPARE(registers[CounterFirst + 2 * 3 + 1], 0);
    QCOMPARE(decodeStatusImage(registers.data(), registers.size()), image);
}

void tst_StatusImage::refusesBadImages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::newRow("one register short") << StatusRegisters - 1 << 0 << 0;
    QTest::newRow("one register more") << StatusRegisters + 1 << 0 << 0;
    QTest::newRow("no registers") << 0 << 0 << 0;
    QTest::newRow("contact input 2") << StatusRegisters << DiFirst + 1 << 2;
    QTest::newRow("relay 0xFFFF") << StatusRegisters << DoFirst << 0xFFFF;
    QTest::newRow("analog output 256") << StatusRegisters << AoutFirst << 256;
    QTest::newRow("PWM output 10001") << StatusRegisters << PwmFirst + 2 << 10001;
}

void tst_StatusImage::refusesBadImages()
{
    QFETCH(int, count);
    QFETCH(int, address);
    QFETCH(int, value);
    std::array<quint16, StatusRegisters + 1> registers{};
    registers[address] = static_cast<quint16>(value);
    QVERIFY(!decodeStatusImage(registers.data(), count));
    QVERIFY(!decodeStatusImage(nullptr, StatusRegisters));
}

QTEST_APPLESS_MAIN(tst_StatusImage)
#include "tst_statusimage.moc"
