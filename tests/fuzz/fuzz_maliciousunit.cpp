// SPDX-License-Identifier: GPL-3.0-or-later
// A malicious unit: a loopback server that answers the real component's first request with
// fuzzer-chosen bytes. Every call must succeed or fail with a Failure; nothing may crash,
// hang or leak.
//
// Input: byte 0 chooses the operation (bits 0-2), whether the server closes the connection
// after its answer (bit 3) and whether it copies the request's transaction id and unit id into
// the answer (bit 4), so that the fuzzer reaches past those checks; byte 1 splits the answer
// into two writes; the rest is the answer.
#include "awaitcall.h"
#include "failure.h"
#include "modbuszd6152.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <QByteArray>
#include <QCoreApplication>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr qint32 replyTimeoutMs = 20;

int listener(quint16 &port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        listen(fd, 8) != 0 || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        std::abort();
    port = ntohs(address.sin_port);
    return fd;
}

bool readable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
}

// Serves one connection: waits for a request, sends the answer, then reads and drops
// whatever else comes until the client closes or goes quiet.
void serve(int listenFd, QByteArray answer, bool copyTransactionId, bool closeAfter, int split)
{
    if (!readable(listenFd, 1000))
        return;
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    char request[300];
    if (readable(fd, 1000)) {
        const ssize_t got = recv(fd, request, sizeof request, 0);
        if (got >= 2 && copyTransactionId && answer.size() >= 2) {
            answer[0] = request[0];
            answer[1] = request[1];
            if (got >= 7 && answer.size() >= 7)
                answer[6] = request[6];
        }
        const qsizetype first = std::min<qsizetype>(split, answer.size());
        send(fd, answer.constData(), size_t(first), MSG_NOSIGNAL);
        send(fd, answer.constData() + first, size_t(answer.size() - first), MSG_NOSIGNAL);
        while (!closeAfter && readable(fd, 4 * replyTimeoutMs) &&
               recv(fd, request, sizeof request, 0) > 0) {
        }
    }
    close(fd);
}

void call(ModbusZD6152 &unit, int operation)
{
    qint32 relays[4] = {1, -1, 0, -1};
    switch (operation) {
    case 0:
        awaitCall(unit.GetStatus());
        unit.GetDi(1);
        unit.GetDiCnt(6);
        unit.GetAout(2);
        break;
    case 1:
        awaitCall(unit.DevInfo1());
        awaitCall(unit.DevInfo3());
        break;
    case 2:
        awaitCall(unit.SetDo(relays[0], relays[1], relays[2], relays[3]));
        unit.GetDo(4);
        break;
    case 3:
        awaitCall(unit.SetAout(255, -1));
        break;
    case 4:
        awaitCall(unit.SetPwm(-1, 10000, 0));
        break;
    default:
        awaitCall(unit.Connect());
        awaitCall(unit.DevInfo2());
        break;
    }
}

} // namespace

// Each call is awaited in a local event loop, which needs an application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static quint16 port = 0;
    static const int listenFd = listener(port);
    if (size < 2)
        return 0;

    const QByteArray answer(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2));
    std::thread server(serve, listenFd, answer, (data[0] & 0x10) != 0, (data[0] & 0x08) != 0,
                       int(data[1]));
    {
        ModbusZD6152 unit;
        unit.HostIP(QStringLiteral("127.0.0.1"));
        unit.HostPort(port);
        unit.TimeOut(replyTimeoutMs);
        try {
            call(unit, data[0] & 0x07);
        } catch (const Failure &) {
        }
    }
    server.join();
    return 0;
}
