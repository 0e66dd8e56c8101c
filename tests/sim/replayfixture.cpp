// SPDX-License-Identifier: GPL-3.0-or-later
#include "replayfixture.h"

#include "mbap.h"
#include "rawclient.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>

using namespace RegisterMap;

namespace {
// 4 ain, 6 di, 6 counters, 4 relays, 2 aout and 3 pwm make 25.
constexpr int ChannelCount = 25;

// The groups must be added in the order of the columns in LogText::header, since a row carries no
// names of its own.
QByteArray fields(const StatusImage &image)
{
    QByteArrayList values;
    const auto add = [&](const auto &group) {
        for (const auto value : group)
            values.append(QByteArray::number(value));
    };
    add(image.ain);
    add(image.di);
    add(image.counter);
    add(image.relay);
    add(image.aout);
    add(image.pwm);
    return values.join(',');
}
} // namespace

namespace LogText {
// With earlier set, the line ends at the event column. The row functions that take the same flag
// must be given the same value, or rows and header differ in length.
QByteArray header(bool earlier)
{
    QByteArray line = "time,ain1,ain2,ain3,ain4,di1,di2,di3,di4,di5,di6,cnt1,cnt2,cnt3,cnt4,cnt5,"
                      "cnt6,do1,do2,do3,do4,aout1,aout2,pwm1,pwm2,pwm3,event";
    return line + (earlier ? "" : ",kind,error_number,error_text,dropped") + "\r\n";
}

// Counts from 09:30 on 31 December 2026, so 1500 gives 2026-12-31T09:30:01.500+09:00, and
// 52200000, which is 14.5 hours, rolls over to midnight on 1 January 2027. The offset is fixed
// text and the date arithmetic is local_days, so the machine's time zone has no effect.
QByteArray time(qint64 ms)
{
    using namespace std::chrono;
    const auto moment = local_days(year(2026) / 12 / 31) + 9h + 30min + milliseconds(ms);
    const auto day = floor<days>(moment);
    const year_month_day date(day);
    const hh_mm_ss clock(moment - day);
    return QString::asprintf("%04d-%02u-%02uT%02d:%02d:%02d.%03d+09:00", int(date.year()),
                             unsigned(date.month()), unsigned(date.day()),
                             int(clock.hours().count()), int(clock.minutes().count()),
                             int(clock.seconds().count()), int(clock.subseconds().count()))
        .toLatin1();
}

// The first comma after the values opens the empty event field. The longer form then adds the kind
// and leaves the error number, error text and dropped fields empty.
QByteArray refresh(qint64 ms, const StatusImage &image, bool earlier)
{
    return time(ms) + ',' + fields(image) + (earlier ? "," : ",,refresh,,,") + "\r\n";
}

// 26 commas leave the 25 channel fields empty and end where the event field starts. The field is
// inserted as it is, so a caller must already have quoted one that holds commas, quotes or line
// breaks.
QByteArray event(qint64 ms, const QByteArray &field, bool earlier)
{
    return time(ms) + QByteArray(ChannelCount + 1, ',') + field + (earlier ? "" : ",event,,,") +
           "\r\n";
}

// The error text holds a comma, hence the quotes within the row.
QByteArray gap(qint64 ms)
{
    return time(ms) + QByteArray(ChannelCount + 1, ',') +
           ",gap,10060,\"応答がありません (timeout, reply)\",\r\n";
}
} // namespace LogText

// Nearby values of k give different images, so a test can tell which row it is seeing. k = 0 puts
// several channels at their limits, and larger k moves inward; a negative k would pass them, as -1
// gives AoutMax + 1.
StatusImage sampleImage(int k)
{
    StatusImage image;
    image.ain = {qint16(-32768 + k), qint16(32767 - k), qint16(k * 7), qint16(-k)};
    for (int i = 0; i < DiChannels; ++i) {
        // Takes bit i % 3 of k, so k = 5, binary 101, gives 1, 0, 1, 1, 0, 1.
        image.di[i] = qint16((k >> (i % 3)) & 1);
        image.counter[i] = CounterMax - k * (i + 1);
    }
    for (int i = 0; i < DoChannels; ++i)
        image.relay[i] = qint16((k + i) & 1);
    image.aout = {qint16(AoutMax - k), qint16(k)};
    image.pwm = {qint16(PwmMax - k), qint16(k * 3), qint16(k)};
    return image;
}

// Port 0 lets the system pick a free port, so programs running side by side do not collide. The
// number is known once waitListening has read it from the output.
ReplayProgram::ReplayProgram(const QString &log, const QStringList &arguments)
{
    process_.start(QStringLiteral(ZD6152_SIM_PROGRAM),
                   QStringList{QStringLiteral("--replay"), log, QStringLiteral("--port"),
                               QStringLiteral("0")} +
                       arguments);
}

ReplayProgram::~ReplayProgram()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    // SIGTERM lets the program end in its own way; it is killed if it is still there after 10
    // seconds.
    if (!process_.waitForFinished(10000))
        process_.kill();
}

bool ReplayProgram::waitListening(int patienceMs)
{
    static const QRegularExpression listening(
        QStringLiteral("listening on 127\\.0\\.0\\.1 port (\\d+)"));
    const QDeadlineTimer deadline(patienceMs);
    while (!deadline.hasExpired()) {
        // The output is collected across rounds, because the line looked for may arrive in pieces.
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        if (const auto match = listening.match(output_); match.hasMatch()) {
            port_ = static_cast<quint16>(match.captured(1).toUInt());
            return true;
        }
        // Checked after the output has been read, so a program that stops early ends the wait
        // without using up the patience.
        if (process_.state() == QProcess::NotRunning)
            return false;
        process_.waitForReadyRead(50);
    }
    return false;
}

QString ReplayProgram::errors()
{
    QCoreApplication::processEvents(); // the process reads its pipes in the event loop
    errors_ += QString::fromUtf8(process_.readAllStandardError());
    return errors_;
}

// The whole error output so far is searched, so text that arrived before the call counts too. To
// wait for a repeat of a message, a caller needs a text that tells it from the first.
bool ReplayProgram::waitForError(const QString &text, int patienceMs)
{
    const QDeadlineTimer deadline(patienceMs);
    while (!errors().contains(text)) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Reads the process's status file under /proc, so it works on Linux. For a line such as "VmRSS:
// 1234 kB", stol skips the blanks and stops at the unit, giving 1234. The result is -1 when no
// line has that name.
long ReplayProgram::statusKiB(const char *field) const
{
    std::ifstream file("/proc/" + std::to_string(process_.processId()) + "/status");
    const std::string prefix = std::string(field) + ':';
    for (std::string line; std::getline(file, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// The request is function 4 from address 0 for 0x1f = 31 registers. An exception reply or an empty
// one has another size and gives nullopt.
std::optional<StatusImage> StatusClient::read()
{
    const QByteArray reply = exchange(QByteArray::fromHex("040000001f"));
    if (reply.size() != Mbap::HeaderLength + 2 + 2 * StatusRegisters)
        return std::nullopt;
    std::array<quint16, StatusRegisters> registers{};
    // Registers arrive high byte first: 0x12, 0x34 becomes 0x1234. The quint8 casts keep a byte of
    // 0x80 or more from being sign-extended into the other half.
    for (int i = 0; i < StatusRegisters; ++i)
        registers[i] = quint16((quint8(reply[Mbap::HeaderLength + 2 + 2 * i]) << 8) |
                               quint8(reply[Mbap::HeaderLength + 3 + 2 * i]));
    return decodeStatusImage(registers.data(), StatusRegisters);
}

// Modbus confirms a single write by echoing the request, so the reply without its header must
// equal what was sent. An exception reply differs and gives false.
bool StatusClient::write(const char *pduHex)
{
    const QByteArray pdu = QByteArray::fromHex(pduHex);
    return exchange(pdu).sliced(Mbap::HeaderLength) == pdu;
}

// Connects on first use and again after an abort, so a test can go on after a timeout. The
// returned frame still has its header.
QByteArray StatusClient::exchange(const QByteArray &pdu)
{
    if (socket_.state() != QAbstractSocket::ConnectedState) {
        socket_.connectToHost(QHostAddress::LocalHost, port_);
        if (!socket_.waitForConnected(timeoutMs_)) {
            socket_.abort();
            return {};
        }
    }
    const QByteArray request = requestFrame(++transaction_, pdu);
    socket_.write(request);
    const QDeadlineTimer deadline(timeoutMs_);
    QByteArray reply;
    while (!deadline.hasExpired()) {
        reply += socket_.readAll();
        const int length = mbapFrameLength(reply);
        // The first two bytes are the transaction number, which ties the reply to this request. A
        // partial frame stays in the buffer until the rest arrives.
        if (length > 0 && reply.size() >= length && reply.startsWith(request.first(2)))
            return reply.first(length);
        socket_.waitForReadyRead(std::max<qint64>(deadline.remainingTime(), 1));
    }
    socket_.abort(); // a late reply must not answer the next request
    return {};
}
