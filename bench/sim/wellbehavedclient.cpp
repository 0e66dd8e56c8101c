// SPDX-License-Identifier: GPL-3.0-or-later
#include "wellbehavedclient.h"

#include "loopbacksocket.h"

#include <algorithm>
#include <cmath>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {
// How one request ended, which decides what happens to its connection: after Answered the polling
// client keeps it for the next request, after the other two it counts the failure, closes the
// socket and reconnects on its next round. Answered means that a reply of the announced length
// arrived; its content is not examined.
enum class Outcome
{
    Answered,
    TimedOut,
    Closed
};

// Sends one status read and waits for its whole reply.
Outcome exchange(int socket, std::uint16_t transaction, Clock::time_point deadline)
{
    const std::string request = statusRequest(transaction);
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would end
    // the benchmark.
    if (send(socket, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return Outcome::Closed;
    std::string reply;
    // Seven bytes are enough to hold the length field; the real size replaces this once they are
    // in.
    std::size_t wanted = 7;
    while (reply.size() < wanted) {
        // The time left is worked out anew for each piece, so a reply that trickles in cannot
        // outlast the one deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watch{socket, POLLIN, 0};
        if (left.count() <= 0 || poll(&watch, 1, static_cast<int>(left.count())) == 0)
            return Outcome::TimedOut;
        char buffer[512];
        const ssize_t got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            return Outcome::Closed;
        reply.append(buffer, static_cast<std::size_t>(got));
        // Bytes 4 and 5, high byte first, count what follows the first six: 0 and 5 give 6 + 5 =
        // 11 bytes in all.
        if (reply.size() >= 7)
            wanted = 6 + (std::uint8_t(reply[4]) << 8 | std::uint8_t(reply[5]));
    }
    return Outcome::Answered;
}
} // namespace

double ClientFigures::percentileMs(double fraction) const
{
    if (latencyMs.empty())
        return std::nan("");
    std::vector<double> sorted = latencyMs;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: for five latencies and fraction 0.5, ceil(2.5) = 3, so index 2, the third
    // smallest.
    const auto index = static_cast<std::size_t>(std::ceil(fraction * double(sorted.size()))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

ClientFigures runWellBehavedClient(std::uint16_t port, std::chrono::milliseconds duration,
                                   std::chrono::milliseconds replyTimeout)
{
    ClientFigures figures;
    const auto end = Clock::now() + duration;
    int socket = -1;
    std::uint16_t transaction = 0;
    // The end is checked only between rounds, so the last one may run past it by its own timeout.
    while (Clock::now() < end) {
        if (socket < 0) {
            socket = connectWithin(port, replyTimeout);
            if (socket < 0) {
                ++figures.failedConnects;
                continue;
            }
        }
        // Taken after connecting, so the latencies hold neither the connection set-up nor the
        // pause between requests.
        const auto start = Clock::now();
        const Outcome outcome = exchange(socket, ++transaction, start + replyTimeout);
        if (outcome == Outcome::Answered) {
            figures.latencyMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        ++(outcome == Outcome::TimedOut ? figures.timeouts : figures.closed);
        ::close(socket);
        // A fresh connection also keeps a late reply from being taken for the answer to the next
        // request.
        socket = -1;
    }
    if (socket >= 0)
        ::close(socket);
    return figures;
}

int freshConnectionsAnswered(std::uint16_t port, int count, std::chrono::milliseconds timeout)
{
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        // Taken before connecting: the connection and the reply share one timeout here.
        const auto start = Clock::now();
        const int socket = connectWithin(port, timeout);
        if (socket < 0)
            continue;
        if (exchange(socket, static_cast<std::uint16_t>(i), start + timeout) == Outcome::Answered)
            ++answered;
        ::close(socket);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return answered;
}
