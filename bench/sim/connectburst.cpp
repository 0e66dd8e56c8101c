// SPDX-License-Identifier: GPL-3.0-or-later
#include "connectburst.h"

#include "loopbacksocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

BurstFigures connectBurst(std::uint16_t port, int count, std::chrono::milliseconds timeout)
{
    const auto start = Clock::now();
    std::vector<pollfd> pending;
    std::vector<int> sockets;
    for (int i = 0; i < count; ++i) {
        const int socket = startConnect(port);
        if (socket >= 0) {
            sockets.push_back(socket);
            pending.push_back({socket, POLLOUT, 0});
        }
    }
    // A connection counts as taken once the simulator has accepted it and answered a request
    // on it, so a connection only queued in the kernel does not count.
    BurstFigures figures;
    const std::string request = statusRequest(1);
    std::vector<bool> asked(pending.size());
    const auto end = start + timeout;
    while (!pending.empty() && Clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (poll(pending.data(), pending.size(), static_cast<int>(left.count())) <= 0)
            break;
        for (std::size_t i = pending.size(); i-- > 0;) {
            pollfd &watch = pending[i];
            bool done = false;
            if (watch.revents & POLLERR) {
                done = true;
            } else if (watch.events == POLLOUT && watch.revents & POLLOUT) {
                send(watch.fd, request.data(), request.size(), MSG_NOSIGNAL);
                watch.events = POLLIN;
            } else if (watch.revents & (POLLIN | POLLHUP)) {
                char reply[512];
                if (recv(watch.fd, reply, sizeof reply, MSG_DONTWAIT) > 0) {
                    ++figures.connected;
                    figures.slowestMs =
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                }
                done = true;
            }
            if (done)
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (const int socket : sockets)
        ::close(socket);
    return figures;
}
