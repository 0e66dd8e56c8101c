// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipelinedpair.h"

#include "loopbacksocket.h"

#include <algorithm>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {
// Reads until `frames` whole frames are in; false on a timeout or a closed connection.
bool readFrames(int socket, int frames, Clock::time_point deadline)
{
    std::string input;
    while (frames > 0) {
        if (input.size() >= 7) {
            const std::size_t length = 6 + (std::uint8_t(input[4]) << 8 | std::uint8_t(input[5]));
            if (input.size() >= length) {
                input.erase(0, length);
                --frames;
                continue;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watch{socket, POLLIN, 0};
        if (left.count() <= 0 || poll(&watch, 1, static_cast<int>(left.count())) != 1)
            return false;
        char buffer[1024];
        const ssize_t got = recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            return false;
        input.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}
} // namespace

double pipelinedPairMs(std::uint16_t port, int pairs, std::chrono::milliseconds timeout)
{
    const int socket = connectWithin(port, timeout);
    if (socket < 0)
        return -1;
    std::vector<double> times;
    for (int i = 0; i < pairs; ++i) {
        const std::string pair =
            statusRequest(static_cast<std::uint16_t>(2 * i)) +
            requestFrame(static_cast<std::uint16_t>(2 * i + 1), std::string("\x2b\x0e\x01\x00", 4));
        const auto start = Clock::now();
        if (send(socket, pair.data(), pair.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(pair.size()) ||
            !readFrames(socket, 2, start + timeout)) {
            ::close(socket);
            return -1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    ::close(socket);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
