// SPDX-License-Identifier: GPL-3.0-or-later
#include "replaycase.h"

#include "daylog.h"
#include "loopbacksocket.h"
#include "simprocess.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {
constexpr auto ReplyTimeout = std::chrono::milliseconds(1000);
constexpr int StatusReplyLength = 7 + 2 + 62;
constexpr int Cnt1Offset = 7 + 2 + 2 * 10; // registers 10 and 11, high word first

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A UDP socket on 127.0.0.1 that the event datagrams go to; count() takes what has come.
class EventCounter
{
public:
    EventCounter()
    {
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const int buffer = 4 * 1024 * 1024;
        setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr *>(&address), length) < 0 ||
            getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &length) < 0)
            throw std::runtime_error("no UDP socket on loopback");
        port_ = ntohs(address.sin_port);
    }
    ~EventCounter() { ::close(socket_); }
    EventCounter(const EventCounter &) = delete;
    EventCounter &operator=(const EventCounter &) = delete;

    std::uint16_t port() const { return port_; }
    std::int64_t count()
    {
        char buffer[2048];
        while (recv(socket_, buffer, sizeof buffer, 0) >= 0)
            ++count_;
        return count_;
    }

private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
    std::int64_t count_ = 0;
};

// One status read on the connected socket: the row number in cnt1, or nothing.
std::optional<std::int64_t> servedRow(int socket, std::uint16_t transaction)
{
    const std::string request = statusRequest(transaction);
    if (send(socket, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return std::nullopt;
    std::string reply;
    const auto deadline = Clock::now() + ReplyTimeout;
    while (reply.size() < StatusReplyLength) {
        pollfd watch{socket, POLLIN, 0};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || poll(&watch, 1, static_cast<int>(left.count())) != 1)
            return std::nullopt;
        char buffer[512];
        const ssize_t got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            return std::nullopt;
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    const auto byte = [&](int at) { return std::uint32_t(std::uint8_t(reply[at])); };
    return std::int64_t(byte(Cnt1Offset) << 24 | byte(Cnt1Offset + 1) << 16 |
                        byte(Cnt1Offset + 2) << 8 | byte(Cnt1Offset + 3));
}

class ReplayRun
{
public:
    ReplayRun(const QString &program, const QString &log, double speed, std::uint16_t eventPort)
        : port_(freeLoopbackPort())
    {
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setReadChannel(QProcess::StandardError);
        start_ = Clock::now();
        process_.start(program,
                       {QStringLiteral("--replay"), log, QStringLiteral("--speed"),
                        QString::number(speed), QStringLiteral("--port"), QString::number(port_),
                        QStringLiteral("--event-port"), QString::number(eventPort)});
        if (!process_.waitForStarted(5000))
            throw std::runtime_error("cannot start " + program.toStdString());
    }
    ~ReplayRun()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    ReplayRun(const ReplayRun &) = delete;
    ReplayRun &operator=(const ReplayRun &) = delete;

    std::uint16_t port() const { return port_; }
    Clock::time_point start() const { return start_; }
    qint64 pid() const { return process_.processId(); }
    // Waits for the line that says the replay has ended.
    bool waitEnded(std::chrono::milliseconds patience)
    {
        const QDeadlineTimer deadline(patience);
        while (!errors_.contains("ended at its last row")) {
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
            errors_ += process_.readAllStandardError();
        }
        return true;
    }

private:
    QProcess process_;
    std::uint16_t port_;
    Clock::time_point start_;
    QByteArray errors_;
};
} // namespace

ReplayFigures replayCase(const QString &program, std::int64_t rows, double speed)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("day.csv"));
    const DayLog log = writeDayLog(path.toStdString(), rows);
    ReplayFigures figures;
    figures.rows = log.rows;
    figures.events = log.events;
    figures.logMB = double(log.bytes) / 1e6;
    figures.speed = speed;
    std::int64_t lastRefresh = rows - 1;
    while (lastRefresh > 0 && isEventRow(lastRefresh))
        --lastRefresh;
    const auto patience =
        std::chrono::milliseconds(static_cast<std::int64_t>(1000.0 * double(rows) / speed) + 60000);

    EventCounter events;
    {
        ReplayRun run(program, path, speed, events.port());
        int socket = -1;
        std::uint16_t transaction = 0;
        std::vector<std::optional<Clock::time_point>> seen(static_cast<std::size_t>(rows));
        std::vector<double> polls;
        const auto end = run.start() + patience;
        bool answered = false;
        while (Clock::now() < end) {
            if (socket < 0 && (socket = connectWithin(run.port(), ReplyTimeout)) < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const auto asked = Clock::now();
            const auto row = servedRow(socket, ++transaction);
            const auto now = Clock::now();
            if (!row) {
                ::close(socket);
                socket = -1;
                continue;
            }
            if (!answered)
                figures.firstAnswerMs = msBetween(run.start(), now);
            answered = true;
            polls.push_back(msBetween(asked, now));
            if (*row >= 0 && *row < rows && !seen[*row])
                seen[*row] = now;
            if (*row == lastRefresh)
                break;
            if (transaction % 1024 == 0)
                events.count();
        }
        if (socket >= 0)
            ::close(socket);
        if (!answered)
            throw std::runtime_error("the replaying simulator never answered");
        figures.wallSeconds = msBetween(run.start(), Clock::now()) / 1000;
        figures.cpuSeconds = cpuSecondsOf(run.pid());
        figures.peakKiB = statusKiBOf(run.pid(), "VmHWM");
        figures.pollMs = summarize(polls).median;

        // Lateness against the schedule, from the start that the rows seen fit best.
        std::vector<double> offsets;
        for (std::int64_t row = 0; row < rows; ++row) {
            if (isEventRow(row))
                continue;
            ++figures.refreshRows;
            if (seen[row])
                offsets.push_back(msBetween(run.start(), *seen[row]) -
                                  1000.0 * double(row) / speed);
        }
        figures.rowsSeen = std::ssize(offsets);
        const double origin =
            offsets.empty() ? 0 : *std::min_element(offsets.begin(), offsets.end());
        for (double &offset : offsets)
            offset -= origin;
        figures.driftMs = summarize(offsets);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        figures.datagrams = events.count();
    }
    {
        ReplayRun run(program, path, speed, events.port());
        if (!run.waitEnded(patience))
            throw std::runtime_error("the replay alone did not end");
        figures.aloneWallSeconds = msBetween(run.start(), Clock::now()) / 1000;
        figures.aloneCpuSeconds = cpuSecondsOf(run.pid());
        figures.alonePeakKiB = statusKiBOf(run.pid(), "VmHWM");
        events.count();
    }
    return figures;
}
