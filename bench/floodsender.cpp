// SPDX-License-Identifier: GPL-3.0-or-later
#include "floodsender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

FloodSender::FloodSender(quint16 port, int count, QByteArray lastText)
    : port_(port), count_(count), lastText_(std::move(lastText))
{
}

FloodSender::~FloodSender()
{
    if (thread_.joinable())
        thread_.join();
}

void FloodSender::start()
{
    thread_ = std::thread(&FloodSender::run, this);
}

void FloodSender::run()
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        qFatal("flood: no UDP socket");
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port_);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto send = [&](const QByteArray &text) {
        if (::sendto(socket, text.constData(), text.size(), 0,
                     reinterpret_cast<const sockaddr *>(&target), sizeof target) == text.size())
            ++sent_;
    };

    firstSentAt_ = Clock::now();
    for (int n = 1; n < count_; ++n)
        send("EVENT " + QByteArray::number(n));
    send(lastText_);
    lastSentAt_ = Clock::now();
    ::close(socket);
    finished_ = true;
}
