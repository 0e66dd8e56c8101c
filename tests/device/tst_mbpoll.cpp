// SPDX-License-Identifier: GPL-3.0-or-later
// Interoperability with Debian's mbpoll, a Modbus master written elsewhere: it reads and
// writes the simulator at the addresses and encodings that docs/protocol.md gives.

#include "fixtures.h"
#include "simulator.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {
struct Run
{
    int exitCode = -1;
    QString output;
    QMap<int, qint64> values; // reference -> value, as mbpoll prints them
};
} // namespace

class tst_Mbpoll : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsTheStatusImage();
    void readsTheOtherTables();
    void writesCoilsAndRegisters();

private:
    // mbpoll once against the simulator, with PDU addresses (from 0).
    Run mbpoll(const QStringList &arguments);

    QString program_;
    std::unique_ptr<Simulator> sim_;
};

void tst_Mbpoll::init()
{
    program_ = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
    if (program_.isEmpty())
        QSKIP("mbpoll is not installed (Debian package mbpoll, listed in "
              "scripts/packages/test.txt)");
    sim_ = std::make_unique<Simulator>(quietUnitOptions());
}

Run tst_Mbpoll::mbpoll(const QStringList &arguments)
{
    QProcess process;
    process.start(program_, QStringList{"-m", "tcp", "-0", "-1", "-o", "2", "-p",
                                        QString::number(sim_->port())} +
                                arguments);
    Run run;
    if (!process.waitForFinished(15000))
        return run;
    run.exitCode = process.exitCode();
    run.output =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    static const QRegularExpression line(QStringLiteral("^\\[(\\d+)\\]:\\s+(-?\\d+)"),
                                         QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(run.output); match.hasNext();) {
        const auto found = match.next();
        run.values[found.captured(1).toInt()] = found.captured(2).toLongLong();
    }
    return run;
}

void tst_Mbpoll::readsTheStatusImage()
{
    const std::array<qint16, 4> ain{-123, 20000, 0, 4095};
    for (int i = 0; i < 4; ++i)
        sim_->setAnalogInput(i + 1, ain[i]);
    sim_->setCounter(1, 0x12345678);
    sim_->setCounter(6, 2147483647);
    sim_->setContactInput(1, true); // counter 1 becomes 0x12345679
    sim_->setContactInput(4, true); // counter 4 becomes 1

    const Run registers = mbpoll({"-t", "3", "-r", "0", "-c", "31", "127.0.0.1"});
    QVERIFY2(registers.exitCode == 0, qPrintable(registers.output));
    QCOMPARE(registers.values.size(), 31);
    // Analog inputs at 0 to 3, signed 16-bit: mbpoll shows the register's bits as it sees fit.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(registers.values[i] & 0xFFFF, ain[i] & 0xFFFF);
    // Contact inputs at 4 to 9.
    const std::array<int, 6> di{1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(registers.values[4 + i], di[i]);
    // Counter 1 at 10 and 11, high word first.
    QCOMPARE(registers.values[10], 0x1234);
    QCOMPARE(registers.values[11], 0x5679);
    // Relays at 22 to 25, analog outputs at 26 and 27, PWM outputs at 28 to 30: all 0.
    for (int address = 22; address <= 30; ++address)
        QCOMPARE(registers.values[address], 0);

    // Read as 32-bit integers in big-endian word order, the counters come out whole.
    const Run counters = mbpoll({"-t", "3:int", "-B", "-r", "10", "-c", "6", "127.0.0.1"});
    QVERIFY2(counters.exitCode == 0, qPrintable(counters.output));
    QCOMPARE(counters.values[10], 0x12345679);
    QCOMPARE(counters.values[16], 1);
    QCOMPARE(counters.values[20], 2147483647);
}

void tst_Mbpoll::readsTheOtherTables()
{
    sim_->setContactInput(2, true);
    sim_->setContactInput(6, true);
    const Run inputs = mbpoll({"-t", "1", "-r", "0", "-c", "6", "127.0.0.1"});
    QVERIFY2(inputs.exitCode == 0, qPrintable(inputs.output));
    QCOMPARE(inputs.values, (QMap<int, qint64>{{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 1}}));

    const Run coils = mbpoll({"-t", "0", "-r", "0", "-c", "4", "127.0.0.1"});
    QVERIFY2(coils.exitCode == 0, qPrintable(coils.output));
    QCOMPARE(coils.values.size(), 4);

    const Run holding = mbpoll({"-t", "4", "-r", "0", "-c", "5", "127.0.0.1"});
    QVERIFY2(holding.exitCode == 0, qPrintable(holding.output));
    QCOMPARE(holding.values.size(), 5);

    const Run pastTheMap = mbpoll({"-t", "4", "-r", "5", "127.0.0.1"});
    QVERIFY(pastTheMap.exitCode != 0);
}

void tst_Mbpoll::writesCoilsAndRegisters()
{
    // Coil 2 is relay 3.
    Run run = mbpoll({"-t", "0", "-r", "2", "127.0.0.1", "1"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(sim_->image().relay, (std::array<qint16, 4>{0, 0, 1, 0}));

    // Holding register 1 is analog output 2, 3 is PWM output 2.
    run = mbpoll({"-t", "4", "-r", "1", "127.0.0.1", "255"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    run = mbpoll({"-t", "4", "-r", "3", "127.0.0.1", "10000"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QCOMPARE(sim_->image().aout, (std::array<qint16, 2>{0, 255}));
    QCOMPARE(sim_->image().pwm, (std::array<qint16, 3>{0, 10000, 0}));

    // Out of range: refused with an exception, nothing changes.
    run = mbpoll({"-t", "4", "-r", "0", "127.0.0.1", "256"});
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.output.contains(QStringLiteral("Illegal data value")), qPrintable(run.output));
    QCOMPARE(sim_->image().aout, (std::array<qint16, 2>{0, 255}));

    // The status image shows the new outputs.
    const Run image = mbpoll({"-t", "3", "-r", "22", "-c", "9", "127.0.0.1"});
    QVERIFY2(image.exitCode == 0, qPrintable(image.output));
    QCOMPARE(image.values, (QMap<int, qint64>{{22, 0},
                                              {23, 0},
                                              {24, 1},
                                              {25, 0},
                                              {26, 0},
                                              {27, 255},
                                              {28, 0},
                                              {29, 10000},
                                              {30, 0}}));
}

QTEST_GUILESS_MAIN(tst_Mbpoll)
#include "tst_mbpoll.moc"
