// SPDX-License-Identifier: GPL-3.0-or-later
// zd6152-sim --replay over Modbus/TCP on loopback: the recorded values in their order, the
// events as datagrams, an outage as requests that time out, a write that holds until the next
// row, --loop; every log it refuses, with its message and exit status 2; a large log played
// without being held in memory.

#include "replayfixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace {
constexpr int Patience = 30000; // ms; a loaded machine's worst, never a measured time

// A helper that returns a value can't use QVERIFY, so a failed open or a short write stops the
// whole test program through qFatal. The local QFile closes on return, which puts its buffered
// bytes into the file before the caller starts a simulator on the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

// The images one client reads until the replay says it has ended, each change once.
QList<StatusImage> imagesUntilTheEnd(ReplayProgram &program, int timeoutMs = 1000)
{
    StatusClient client(program.port(), timeoutMs);
    QList<StatusImage> seen;
    // The deadline bounds the polling. If it runs out, the rows seen so far are returned and the
    // caller's comparison fails on the incomplete list.
    const QDeadlineTimer deadline(Patience);
    bool ended = false;
    while (!deadline.hasExpired()) {
        const auto image = client.read();
        // A read that timed out gives no image and is skipped. Only neighbours are compared, so a
        // row that came back later would be listed again, as 1, 2, 1, and not be hidden.
        if (image && (seen.isEmpty() || seen.back() != *image))
            seen.append(*image);
        if (ended)
            break; // one read after the end: the last row stays
        ended = program.errors().contains(QStringLiteral("ended at its last row"));
    }
    return seen;
}

// Turns an image back into the number of the row it came from, counting from 1; the lowest match
// wins. An image equal to none of them, such as a mix of two rows, gives -1 and so spoils the
// expected order. Zero is never returned, which lets callers use it for a request that timed out.
int indexOf(const StatusImage &image, int count)
{
    for (int k = 1; k <= count; ++k)
        if (sampleImage(k) == image)
            return k;
    return -1;
}
} // namespace

// Each test writes its own log into a temporary directory and starts its own simulator process, so
// no state passes from one test to the next and each can run alone. A slot ending in _data
// supplies the rows for the slot of the same name.
class tst_Replay : public QObject
{
    Q_OBJECT

private slots:
    void servesTheRecordedRowsInOrder_data();
    void servesTheRecordedRowsInOrder();
    void sendsTheEventsInOrder_data();
    void sendsTheEventsInOrder();
    void aGapTimesOutUntilTheNextRefresh();
    void aWriteHoldsUntilTheNextRow();
    void loopsFromTheStart();
    void playsOnlyTheRowsItChecked();
    void refusesWhatItCannotReplay_data();
    void refusesWhatItCannotReplay();
    void aLargeLogIsStreamed();
};

void tst_Replay::servesTheRecordedRowsInOrder_data()
{
    // The flag is handed to LogText for the header and for each row, so one log is written wholly
    // in one form.
    QTest::addColumn<bool>("earlier");
    QTest::newRow("current form") << false;
    QTest::newRow("first form") << true;
}

// Six rows a second apart at ten times the speed; an event between rows leaves the image.
void tst_Replay::servesTheRecordedRowsInOrder()
{
    QFETCH(bool, earlier);
    constexpr int rows = 6;
    QTemporaryDir dir;
    QByteArray log = LogText::header(earlier);
    for (int k = 1; k <= rows; ++k) {
        log += LogText::refresh((k - 1) * 1000, sampleImage(k), earlier);
        log +=
            LogText::event((k - 1) * 1000 + 500, "DI1 ON CNT1=" + QByteArray::number(k), earlier);
    }
    ReplayProgram program(writeFile(dir, "log.csv", log), {"--event-port", "0", "--speed", "10"});
    QVERIFY(program.waitListening());

    // At ten times the speed a row stays for about 100 ms, so the client has to read more often
    // than that to see all six.
    const QList<StatusImage> seen = imagesUntilTheEnd(program);
    QList<int> order;
    for (const StatusImage &image : seen)
        order.append(indexOf(image, rows));
    // The exact list catches a row that is missing, repeated or out of place, and the last row, an
    // event, must leave image 6 in service.
    QCOMPARE(order, (QList<int>{1, 2, 3, 4, 5, 6}));
    QVERIFY2(program.errors().contains(QStringLiteral("ended at its last row, line 13; serving "
                                                      "that row from now on")),
             qPrintable(program.errors()));
}

void tst_Replay::sendsTheEventsInOrder_data()
{
    // The fields are the event column's raw CSV text, already quoted where needed; the datagrams
    // are the bytes expected on the network. The two lists pair up by position.
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<QByteArrayList>("fields");
    QTest::addColumn<QByteArrayList>("datagrams");
    QTest::newRow("current form")
        << false
        << QByteArrayList{"DI3 ON CNT3=12",
                          "'=SUM(A1)",
                          "'-5",
                          "'@home",
                          "'\tafter a tab",
                          "'plain apostrophe",
                          "bell\\u0007 escape\\u001B nul\\u0000 c1\\u0085",
                          "not a control \\u0041",
                          "\"say \"\"hi\"\", then go\"",
                          "\"two\r\nlines\"",
                          "接点3 オン"}
        << QByteArrayList{"DI3 ON CNT3=12",
                          "=SUM(A1)",
                          "-5",
                          "@home",
                          "\tafter a tab",
                          "'plain apostrophe",
                          QByteArray("bell\a escape\x1b nul\0 c1\xc2\x85", 23),
                          "not a control \\u0041",
                          "say \"hi\", then go",
                          "two\r\nlines",
                          "接点3 オン"};
    // The first form wrote the text as it came.
    QTest::newRow("first form") << true
                                << QByteArrayList{"DI3 ON CNT3=12", "'=SUM(A1)", "a\\u0007b",
                                                  "\"x, y\""}
                                << QByteArrayList{"DI3 ON CNT3=12", "'=SUM(A1)", "a\\u0007b",
                                                  "x, y"};
}

void tst_Replay::sendsTheEventsInOrder()
{
    QFETCH(bool, earlier);
    QFETCH(QByteArrayList, fields);
    QFETCH(QByteArrayList, datagrams);
    QUdpSocket receiver;
    // The receiver is bound before the simulator starts, so that no early datagram is lost, and
    // port 0 lets the system pick a free port, which is then passed on as --event-port.
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    QTemporaryDir dir;
    QByteArray log = LogText::header(earlier) + LogText::refresh(0, sampleImage(1), earlier);
    // The events are due at 100, 200, 300 ms and so on, after the refresh at 0. At ten times the
    // speed they go out about 10 ms apart.
    for (int i = 0; i < fields.size(); ++i)
        log += LogText::event(100 * (i + 1), fields[i], earlier);
    ReplayProgram program(writeFile(dir, "log.csv", log),
                          {"--event-port", QString::number(receiver.localPort()), "--speed", "10"});
    QVERIFY(program.waitListening());

    QByteArrayList received;
    // The lambda runs again on each try, and received lives outside it, so datagrams from earlier
    // tries are kept while the rest are awaited.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 while (receiver.hasPendingDatagrams())
                                     received.append(receiver.receiveDatagram().data());
                                 // At least as many, not exactly as many: a surplus datagram ends
                                 // the wait too and then fails the comparison below.
                                 return received.size() >= datagrams.size();
                             }()),
                             Patience);
    QCOMPARE(received, datagrams);
}

// A refresh, two seconds of outage, a refresh: the requests in the outage time out, and the
// first row is never answered again after it.
void tst_Replay::aGapTimesOutUntilTheNextRefresh()
{
    QTemporaryDir dir;
    const QByteArray log = LogText::header() + LogText::refresh(0, sampleImage(1)) +
                           LogText::gap(2000) + LogText::refresh(4000, sampleImage(2));
    ReplayProgram program(writeFile(dir, "log.csv", log), {"--event-port", "0"});
    QVERIFY(program.waitListening());

    // The 300 ms timeout is far shorter than the outage, which lasts from 2000 to 4000 ms, so
    // several requests run out inside it and the client is back in time for the second row.
    StatusClient client(program.port(), 300);
    QList<int> outcomes; // the row answered, 0 for a request that timed out; each change once
    const QDeadlineTimer deadline(Patience);
    // Seeing row 2 ends the loop. The deadline ends it otherwise, and the list then lacks its
    // final 2.
    while (!deadline.hasExpired() && (outcomes.isEmpty() || outcomes.back() != 2)) {
        const auto image = client.read();
        const int outcome = image ? indexOf(*image, 2) : 0;
        if (outcomes.isEmpty() || outcomes.back() != outcome)
            outcomes.append(outcome);
    }
    // A late answer with the first row during the outage would show as 1, 0, 1, 0, 2, and an image
    // of neither row as -1.
    QCOMPARE(outcomes, (QList<int>{1, 0, 2}));
}

// A relay switched and a PWM output set while the first row plays are acknowledged and show;
// the next row puts the recorded outputs back.
void tst_Replay::aWriteHoldsUntilTheNextRow()
{
    QTemporaryDir dir;
    StatusImage first = sampleImage(2);
    // The recorded relay is off, so that switching it on is a change the client can see and the
    // next row can undo.
    first.relay[0] = 0;
    StatusImage next = first;
    // The changed analog input marks the next row. The outputs can't serve as the mark, since they
    // are what the test is about.
    next.ain[0] = 1234;
    // The first row lasts three seconds, which has to be enough for a read, both writes and the
    // read that shows them.
    const QByteArray log =
        LogText::header() + LogText::refresh(0, first) + LogText::refresh(3000, next);
    ReplayProgram program(writeFile(dir, "log.csv", log), {"--event-port", "0"});
    QVERIFY(program.waitListening());

    StatusClient client(program.port(), 1000);
    QCOMPARE(client.read(), std::optional(first));
    // The text is the Modbus request in hexadecimal: function 05, address 0000 and FF00 for on.
    // The one below is function 06, register 0002 and 1388, which is 5000 in decimal.
    QVERIFY(client.write("050000ff00")); // relay 1 on
    QVERIFY(client.write("0600021388")); // PWM output 1 = 5000
    StatusImage written = first;
    written.relay[0] = 1;
    written.pwm[0] = 5000;
    // The whole image is compared, so a write that also altered another channel would fail here.
    QCOMPARE(client.read(), std::optional(written));

    std::optional<StatusImage> image;
    // The condition assigns as it tests: each try reads again, and a request that timed out counts
    // as not yet. The macro leaves the test on failure, so image holds a value when the next line
    // dereferences it.
    QTRY_VERIFY_WITH_TIMEOUT((image = client.read()) && image->ain[0] == next.ain[0], Patience);
    QCOMPARE(*image, next);
}

void tst_Replay::loopsFromTheStart()
{
    QTemporaryDir dir;
    const QByteArray log = LogText::header() + LogText::refresh(0, sampleImage(1)) +
                           LogText::refresh(1000, sampleImage(2)) +
                           LogText::refresh(2000, sampleImage(3));
    ReplayProgram program(writeFile(dir, "log.csv", log),
                          {"--event-port", "0", "--speed", "10", "--loop"});
    QVERIFY(program.waitListening());

    StatusClient client(program.port(), 1000);
    QList<int> order;
    const QDeadlineTimer deadline(Patience);
    // Seven changes cover two full rounds and the first row of a third, so the step from row 3
    // back to row 1 is seen twice.
    while (!deadline.hasExpired() && order.size() < 7) {
        const auto image = client.read();
        // A request that times out is recorded as 0 and not skipped, so a pause in answering while
        // the log starts over would break the expected order.
        const int k = image ? indexOf(*image, 3) : 0;
        if (order.isEmpty() || order.back() != k)
            order.append(k);
    }
    QCOMPARE(order, (QList<int>{1, 2, 3, 1, 2, 3, 1}));
    QVERIFY(!program.errors().contains(QStringLiteral("ended")));
}

// Rows the panel appends while the log replays come after the rows checked, so they are not
// played: the replay ends at the last row checked.
void tst_Replay::playsOnlyTheRowsItChecked()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "log.csv",
                                   LogText::header() + LogText::refresh(0, sampleImage(1)) +
                                       LogText::refresh(1000, sampleImage(2)));
    ReplayProgram program(path, {"--event-port", "0"});
    QVERIFY(program.waitListening());
    QFile file(path);
    // Appending starts only once the simulator listens, because its check of the log is over by
    // then. The second row is due at 1000 ms, so the file grows while the replay is still under
    // way.
    QVERIFY(file.open(QIODevice::Append));
    // One whole row and the start of another, without its line end, look like a panel in the
    // middle of writing. Playing on would serve image 3 or meet the broken row.
    file.write(LogText::refresh(1500, sampleImage(3)) + "2026-12-31T09:30:02");
    // Closing flushes the buffered rows into the file; without it they could arrive only after the
    // replay had ended.
    file.close();

    QVERIFY(program.waitForError(QStringLiteral("ended at its last row, line 3;")));
    QCOMPARE(StatusClient(program.port(), 1000).read(), std::optional(sampleImage(2)));
}

void tst_Replay::refusesWhatItCannotReplay_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // after the log's path

    const QByteArray header = LogText::header();
    const QByteArray row = LogText::refresh(0, sampleImage(1));
    const QByteArray time = LogText::time(1000);
    // The 25 channel values: four ain, six di, six cnt, four do, two aout and three pwm. The cases
    // below find their spot by replacing text that occurs once here, so a changed value can shift
    // or duplicate what they look for.
    const QByteArray values = "1,2,3,4,0,1,0,1,0,1,5,6,7,8,9,10,0,1,0,1,255,0,10000,0,0";
    const auto refresh = [&](const QByteArray &channels) {
        return header + row + time + ',' + channels + ",,refresh,,,\r\n";
    };
    const auto add = [](const char *name, const QByteArray &content, const char *message,
                        const QStringList &arguments = {}) {
        QTest::newRow(name) << content << arguments << QString::fromUtf8(message);
    };
    add("missing file", QByteArray(), ": cannot open it: No such file or directory");
    // An empty literal makes an array that is empty but not null, so the file is created with no
    // bytes in it. The null array above means that no file is written.
    add("empty file", "", ": the file is empty; a panel log starts with its header line");
    add("another CSV file", "name,value\r\nx,1\r\n",
        ":1:1: not a panel log: the header's column 1 is \"name\" where a panel log has \"time\"");
    // replace() changes the array it is called on, so this case and the ones below work on a copy
    // and leave the shared text alone.
    add("a header with a column renamed", QByteArray(header).replace("ain4", "ain5") + row,
        ":1:21: not a panel log: the header's column 5 is \"ain5\" where a panel log has "
        "\"ain4\"");
    add("a header cut short", header.first(header.indexOf(",kind")) + ",kind\r\n" + row,
        ":1:129: not a panel log: the header ends after \"kind\" where a panel log's goes on "
        "with \"error_number\"");
    add("a quoted header field with a blank after it", "\"time\" ,ain1\r\n",
        ":1:7: not a panel log: after the closing quote of a field comes a comma or the line end");
    add("a header and no rows", header, ": the log holds no rows after its header");
    add("an analog input above its range",
        refresh(QByteArray(values).replace("1,2,3,4,", "1,2,32768,4,")),
        ":3:35: ain3: 32768 is outside its range, -32768 to 32767");
    add("a contact input of 2", refresh(QByteArray(values).replace("4,0,1,0", "4,0,2,0")),
        ":3:41: di2: 2 is outside its range, 0 to 1");
    add("a negative counter", refresh(QByteArray(values).replace(",5,6,", ",-5,6,")),
        ":3:51: cnt1: -5 is outside its range, 0 to 2147483647");
    add("a relay of 2", refresh(QByteArray(values).replace("10,0,1,0,1", "10,0,2,0,1")),
        ":3:66: do2: 2 is outside its range, 0 to 1");
    add("an analog output of 256", refresh(QByteArray(values).replace("255", "256")),
        ":3:72: aout1: 256 is outside its range, 0 to 255");
    add("a PWM output of 10001", refresh(QByteArray(values).replace("10000", "10001")),
        ":3:78: pwm1: 10001 is outside its range, 0 to 10000");
    add("a value that is not a whole number", refresh(QByteArray(values).replace("1,2,", "1.5,2,")),
        ":3:31: ain1: \"1.5\" is not a whole number");
    // The empty field has no character of its own, so the column given is the one where its value
    // would begin.
    add("a refresh without a value", refresh(QByteArray(values).replace(",0,0", ",,0")),
        ":3:84: pwm2: empty, but a refresh row holds all 25 values");
    add("rows out of time order", header + LogText::refresh(2000, sampleImage(1)) + row,
        ":3:1: time: 2026-12-31T09:30:00.000+09:00 is earlier than the time of the row above, "
        "on line 2: the rows are out of order");
    add("a time without its offset",
        header + row + "2026-12-31T09:30:01.000," + values + ",,refresh,,,\r\n",
        ":3:1: time: \"2026-12-31T09:30:01.000\" is not a time as the panel writes it");
    add("a day that does not exist",
        header + "2026-02-29T09:30:00.000+09:00," + values + ",,refresh,,,\r\n",
        ":2:1: time: \"2026-02-29T09:30:00.000+09:00\" is not a time");
    // After the time, 26 commas pass over the 25 values and reach the event field at column 56.
    // The comma that follows closes it empty, and the kind starts at column 57.
    add("an unknown kind", header + row + time + QByteArray(26, ',') + ",restart,,,\r\n",
        ":3:57: kind: \"restart\" is none of refresh, event, gap and dropped");
    add("an event row with a value",
        header + row + time + ",7" + QByteArray(25, ',') + "DI1 ON,event,,,\r\n",
        ":3:31: ain1: \"7\", but an event row leaves it empty");
    add("a gap without its number", header + row + time + QByteArray(26, ',') + ",gap,,x,\r\n",
        ":3:61: error_number: \"\" is not a failure number");
    // The fourth comma after the kind opens a 32nd field at column 100.
    add("a row with a column too many", header + row + time + ',' + values + ",,refresh,,,,\r\n",
        ":3:100: the row has 32 columns, more than the header's 31");
    // The row is cut after 60 characters, and the fault is reported one column past the last of
    // them.
    add("a row cut off", header + row + row.first(60),
        ":3:61: the file ends inside a row: its line end is missing");
    // The quote is never closed, so the commas and the line end after it belong to the field. The
    // message points at the opening quote in column 56, not at the end of the file.
    add("an event in an open quote",
        header + row + time + QByteArray(26, ',') + "\"DI1 ON,event,,,\r\n",
        ":3:56: the file ends inside the quoted field that starts here");
    // The byte 83 can only continue a UTF-8 sequence, never begin one.
    add("an event text that is not UTF-8",
        header + row + time + QByteArray(26, ',') + "\x83\x43\x83\x78,event,,,\r\n",
        ":3:56: event: the text is not UTF-8");
    // The event text alone is 1 MiB, so the time and the commas around it carry the row over the
    // limit.
    add("a row longer than 1 MiB",
        header + row + time + QByteArray(26, ',') + QByteArray(1024 * 1024, 'x') + ",event,,,\r\n",
        ":3:1: this row is longer than 1 MiB, which no panel log holds");
    // The log itself is sound here, so the refusal can only come from the argument.
    add("a speed of 0", header + row, "--speed must be a number from 0.001 to 1000000",
        {"--speed", "0"});
}

void tst_Replay::refusesWhatItCannotReplay()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path =
        content.isNull() ? dir.filePath("missing.csv") : writeFile(dir, "log.csv", content);
    // QProcess is used directly because this program must end by itself before it listens; a
    // simulator that started to serve would run into the timeout instead.
    QProcess program;
    program.start(QStringLiteral(ZD6152_SIM_PROGRAM),
                  QStringList{"--replay", path, "--port", "0", "--event-port", "0"} + arguments);
    QVERIFY(program.waitForFinished(Patience));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(!program.readAllStandardOutput().contains("listening"));
}

// A log of about 200 MB: the simulator's peak resident size stays far below the file's size,
// and close to its peak with a small log.
void tst_Replay::aLargeLogIsStreamed()
{
    constexpr qint64 target = 200 * 1024 * 1024;
    QTemporaryDir dir;
    const QString small = writeFile(dir, "small.csv",
                                    LogText::header() + LogText::refresh(0, sampleImage(1)) +
                                        LogText::refresh(1000, sampleImage(2)));
    // A hundred rows' fields after the time, each written as often as it comes round.
    QByteArrayList rests;
    // The time is cut off the front of each row so that a new one can be put there. This gives 99
    // refreshes, and the event below makes the hundredth entry.
    for (int k = 1; k <= 99; ++k)
        rests.append(LogText::refresh(0, sampleImage(k)).sliced(LogText::time(0).size()));
    rests.append(LogText::event(0, "DI1 ON CNT1=1").sliced(LogText::time(0).size()));
    QFile file(dir.filePath("large.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(LogText::header());
    QByteArray block;
    qint64 rows = 0;
    // Whole blocks are written until the target is reached, so the file may end up slightly
    // larger. The row count runs on across blocks and keeps the times rising by a second a row;
    // starting it again would make the log out of order.
    for (qint64 written = 0; written < target; written += block.size()) {
        block.clear();
        for (int i = 0; i < 4096; ++i, ++rows)
            block += LogText::time(rows * 1000) + rests[rows % rests.size()];
        QCOMPARE(file.write(block), block.size());
    }
    file.close();
    const qint64 size = file.size();

    // Returns -1 on failure, since the test macros can't leave the test from inside a lambda with
    // a result. The waits are ten times as long because the whole log is checked before listening
    // starts. At this speed a million rows, a second apart, play in about a second.
    const auto peakKiB = [](const QString &log) {
        ReplayProgram program(log, {"--event-port", "0", "--speed", "1000000"});
        if (!program.waitListening(10 * Patience) ||
            !program.waitForError(QStringLiteral("ended at its last row"), 10 * Patience))
            return -1L;
        // VmHWM is Linux's high-water mark of resident memory. It has to be read while the process
        // still exists, after the last row and before program goes out of scope.
        return program.statusKiB("VmHWM");
    };
    const long smallPeak = peakKiB(small);
    const long largePeak = peakKiB(file.fileName());
    qInfo("log of %lld MB, %lld rows: peak resident %ld KiB; with a log of two rows %ld KiB",
          size / 1000000, rows, largePeak, smallPeak);
    // Must come first: two failures would give -1 and -1, whose difference of 0 passes the limits
    // below.
    QVERIFY(smallPeak > 0 && largePeak > 0);
    // The peak is in KiB and the size in bytes, hence the factor. A quarter of the file is about
    // 50 MiB.
    QVERIFY(largePeak * 1024 < size / 4);
    // The small log's peak stands for what the program needs anyway; the large one may add less
    // than 16 MiB to it.
    QVERIFY(largePeak - smallPeak < 16 * 1024);
}

QTEST_GUILESS_MAIN(tst_Replay)
#include "tst_replay.moc"
