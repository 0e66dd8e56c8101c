// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopbacksocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

int startConnect(std::uint16_t port, int receiveBuffer)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    if (receiveBuffer > 0)
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) < 0 &&
        errno != EINPROGRESS) {
        ::close(socket);
        return -1;
    }
    return socket;
}

int connectWithin(std::uint16_t port, std::chrono::milliseconds timeout, int receiveBuffer)
{
    const int socket = startConnect(port, receiveBuffer);
    if (socket < 0)
        return -1;
    pollfd watch{socket, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    if (poll(&watch, 1, static_cast<int>(timeout.count())) != 1 ||
        getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) < 0 || error != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

std::string requestFrame(std::uint16_t transaction, const std::string &pdu)
{
    const std::size_t length = pdu.size() + 1;
    std::string frame{char(transaction >> 8), char(transaction & 0xFF), 0,         0,
                      char(length >> 8),      char(length & 0xFF),      char(0xFF)};
    return frame + pdu;
}

std::string statusRequest(std::uint16_t transaction)
{
    return requestFrame(transaction, std::string("\x04\x00\x00\x00\x1f", 5));
}

void raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}
