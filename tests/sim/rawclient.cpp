// SPDX-License-Identifier: GPL-3.0-or-later
#include "rawclient.h"

#include "loopbacksocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// The object owns the descriptor from here on; a negative one means that no connection was made.
RawClient::RawClient(quint16 port, int receiveBuffer)
    : socket_(connectWithin(port, std::chrono::milliseconds(Patience), receiveBuffer))
{
}

RawClient::~RawClient()
{
    if (socket_ >= 0)
        ::close(socket_);
}

qint64 RawClient::sendSome(const QByteArray &bytes)
{
    // MSG_NOSIGNAL keeps a connection closed by the peer from raising SIGPIPE, which would end the
    // whole test program.
    const ssize_t sent =
        ::send(socket_, bytes.constData(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    return sent < 0 ? 0 : sent;
}

// The patience applies to each wait for room, not to the whole transfer. On false, part of the
// bytes may already have gone out.
bool RawClient::send(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        pollfd watch{socket_, POLLOUT, 0};
        if (poll(&watch, 1, Patience) != 1)
            return false;
        const ssize_t sent = ::send(socket_, bytes.constData() + done, bytes.size() - done,
                                    MSG_DONTWAIT | MSG_NOSIGNAL);
        // EAGAIN after a successful poll is no failure: nothing is added to done and the loop
        // waits again.
        if (sent < 0 && errno != EAGAIN)
            return false;
        done += std::max<ssize_t>(sent, 0);
    }
    return true;
}

// Bytes beyond the last frame asked for stay in input_ and are used first by the next call. A
// negative frame length ends the reading, as do a timeout, an error and a close.
QList<QByteArray> RawClient::readFrames(int count)
{
    QList<QByteArray> frames;
    while (frames.size() < count) {
        const int length = mbapFrameLength(input_);
        if (length > 0 && input_.size() >= length) {
            frames.append(input_.left(length));
            input_.remove(0, length);
            continue;
        }
        pollfd watch{socket_, POLLIN, 0};
        char buffer[65536];
        if (length < 0 || poll(&watch, 1, Patience) != 1)
            break;
        const ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got <= 0)
            break;
        input_.append(buffer, got);
    }
    return frames;
}

QByteArray RawClient::exchange(const QByteArray &request)
{
    if (!send(request))
        return {};
    const QList<QByteArray> frames = readFrames(1);
    return frames.isEmpty() ? QByteArray() : frames.front();
}

// Data that arrives meanwhile is read and thrown away, so replies still due are lost to
// readFrames. Each arrival starts the wait anew. A reset counts as closed, just like an orderly
// end.
bool RawClient::closedByPeer(int wait)
{
    for (;;) {
        pollfd watch{socket_, POLLIN, 0};
        if (poll(&watch, 1, wait) != 1)
            return false;
        char buffer[4096];
        const ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN))
            return true;
    }
}

// The reply must start with the request's transaction number, 9. Byte 7, the first after the
// header, is the function code.
bool served(quint16 port)
{
    RawClient client(port);
    const QByteArray reply = client.exchange(statusRead(9));
    // Header, function 4, byte count 62, 31 registers.
    return reply.size() == 7 + 2 + 62 && reply.startsWith(QByteArray::fromHex("0009")) &&
           reply[7] == 0x04;
}
