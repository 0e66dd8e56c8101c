/*
 * Moves whole frames over a socket under one absolute deadline. Each pass of the send and receive
 * loops first waits in poll() for readiness, then transfers what the socket takes or gives, so a
 * short transfer just goes round again. A frame is received in two steps, because its MBAP header
 * tells how many bytes are still to come.
 */
#include "framedio.h"

#include "deviceid.h"

#include <cerrno>
#include <modbus.h>
#include <poll.h>
#include <sys/socket.h>

namespace {
// 0 when the socket is ready for events, otherwise ETIMEDOUT or the error of poll().
int waitFor(int socket, short events, Deadline deadline)
{
    for (;;) {
        // Rounds up, so 0.3 ms left still waits 1 ms instead of counting as expired.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return ETIMEDOUT;
        pollfd entry{socket, events, 0};
        // Capped to fit poll()'s int; a return of 0 goes round and measures the time left again.
        const int rc = poll(&entry, 1, static_cast<int>(std::min<qint64>(left.count(), 1 << 30)));
        if (rc > 0)
            return 0;
        if (rc < 0 && errno != EINTR)
            return errno;
    }
}

// Appends exactly count bytes to frame.
int receiveBytes(int socket, QByteArray &frame, qsizetype count, Deadline deadline)
{
    while (count > 0) {
        if (const int error = waitFor(socket, POLLIN, deadline))
            return error;
        char buffer[DeviceId::MaxAduLength];
        // Asks for no more than count, so bytes of a following frame stay in the socket.
        const ssize_t got = recv(socket, buffer, std::min<qsizetype>(count, sizeof buffer), 0);
        if (got == 0)
            return ECONNRESET;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return errno;
        }
        frame.append(buffer, got);
        count -= got;
    }
    return 0;
}
} // namespace

int sendFrame(int socket, QByteArrayView bytes, Deadline deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (const int error = waitFor(socket, POLLOUT, deadline))
            return error;
        // MSG_NOSIGNAL makes a write to a closed peer return EPIPE instead of raising SIGPIPE,
        // which would end the process.
        const ssize_t rc = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (rc < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return errno;
        }
        sent += rc;
    }
    return 0;
}

int receiveFrame(int socket, QByteArray &frame, Deadline deadline)
{
    frame.clear();
    if (const int error = receiveBytes(socket, frame, DeviceId::MbapHeaderLength, deadline))
        return error;
    const int length = mbapFrameLength(frame);
    if (length < 0)
        return EMBBADDATA;
    return receiveBytes(socket, frame, length - frame.size(), deadline);
}
