// SPDX-License-Identifier: GPL-3.0-or-later
#include "connectstorm.h"

#include "loopbacksocket.h"

#include <chrono>
#include <deque>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

void runConnectStorm(std::stop_token stop, std::uint16_t port, int perSecond, std::size_t held,
                     ConnectStormCounts &counts)
{
    const std::string request = statusRequest(1);
    std::deque<int> open;
    std::vector<pollfd> connecting;
    const auto start = std::chrono::steady_clock::now();
    for (long long n = 0; !stop.stop_requested(); ++n) {
        std::this_thread::sleep_until(start + n * std::chrono::microseconds(1000000) / perSecond);
        if (const int socket = startConnect(port); socket >= 0) {
            open.push_back(socket);
            connecting.push_back({socket, POLLOUT, 0});
            ++counts.connections;
        }
        poll(connecting.data(), connecting.size(), 0);
        std::erase_if(connecting, [&request, &counts](const pollfd &watch) {
            if (watch.revents == 0)
                return false;
            if (!(watch.revents & POLLERR) &&
                send(watch.fd, request.data(), request.size(), MSG_NOSIGNAL) > 0)
                ++counts.requestsSent;
            return true;
        });
        if (open.size() > held) {
            std::erase_if(connecting,
                          [&open](const pollfd &watch) { return watch.fd == open.front(); });
            ::close(open.front());
            open.pop_front();
        }
    }
    for (const int socket : open)
        ::close(socket);
}
