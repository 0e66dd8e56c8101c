// SPDX-License-Identifier: GPL-3.0-or-later
#include "ackdelayingunit.h"

#include "deviceid.h"
#include "mbap.h"
#include "replyframes.h"
#include "statusimage.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <QByteArray>
#include <QtEndian>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
QByteArray answer(const QByteArray &request)
{
    const auto function = static_cast<quint8>(request[Mbap::HeaderLength]);
    if (function == DeviceId::Function)
        return answerDeviceIdRequest(request, {"bench-unit", "ZD6152", "1.0.0"});
    if (function != 0x04)
        return exceptionFrame(request, 0x01);
    QByteArray pdu(2 + 2 * RegisterMap::StatusRegisters, '\0');
    pdu[0] = char(0x04);
    pdu[1] = char(2 * RegisterMap::StatusRegisters);
    const StatusRegisterBlock registers = encodeStatusImage(StatusImage{});
    for (int i = 0; i < RegisterMap::StatusRegisters; ++i)
        qToBigEndian<quint16>(registers[i], pdu.data() + 2 + 2 * i);
    return replyFrame(request, pdu);
}

struct Connection
{
    int socket;
    QByteArray input;
};
} // namespace

AckDelayingUnit::AckDelayingUnit(Kind kind) : kind_(kind)
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int wake[2];
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0 ||
        pipe2(wake, O_CLOEXEC) != 0)
        throw std::runtime_error("no loopback listener for the benchmark's unit");
    port_ = ntohs(address.sin_port);
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    thread_ = std::thread(&AckDelayingUnit::serve, this);
}

AckDelayingUnit::~AckDelayingUnit()
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t rc = ::write(wakeWrite_, &byte, 1);
    thread_.join();
    for (const int fd : {listener_, wakeRead_, wakeWrite_})
        ::close(fd);
}

std::string AckDelayingUnit::describe(Kind kind)
{
    switch (kind) {
    case Kind::Prompt:
        return "acknowledges at once";
    case Kind::DelayedAcks:
        return "delays its acknowledgements";
    case Kind::DelayedAcksAndNagle:
        return "delays its acknowledgements, Nagle on its replies";
    }
    return {};
}

void AckDelayingUnit::serve()
{
    std::vector<Connection> connections;
    const int quickAck = kind_ == Kind::Prompt ? 1 : 0;
    const int noDelay = kind_ == Kind::DelayedAcksAndNagle ? 0 : 1;
    for (;;) {
        std::vector<pollfd> watches{{wakeRead_, POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Connection &connection : connections)
            watches.push_back({connection.socket, POLLIN, 0});
        if (poll(watches.data(), watches.size(), -1) < 0)
            continue;
        if (watches[0].revents)
            break;
        for (std::size_t i = connections.size(); i-- > 0;) {
            if (!watches[i + 2].revents)
                continue;
            Connection &connection = connections[i];
            // The setting holds only until the kernel next changes its mind: it is made anew
            // before every read.
            setsockopt(connection.socket, IPPROTO_TCP, TCP_QUICKACK, &quickAck, sizeof quickAck);
            char buffer[4096];
            const ssize_t got = recv(connection.socket, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ::close(connection.socket);
                connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            connection.input.append(buffer, got);
            for (int length; (length = mbapFrameLength(connection.input)) > 0 &&
                             connection.input.size() >= length;) {
                const QByteArray reply = answer(connection.input.left(length));
                connection.input.remove(0, length);
                send(connection.socket, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
            }
        }
        if (watches[1].revents & POLLIN) {
            const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket >= 0) {
                setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
                setsockopt(socket, IPPROTO_TCP, TCP_QUICKACK, &quickAck, sizeof quickAck);
                connections.push_back({socket, {}});
            }
        }
    }
    for (const Connection &connection : connections)
        ::close(connection.socket);
}
