#pragma once

// Sending and receiving whole Modbus/TCP frames on a connected socket, for the requests that
// libmodbus cannot frame. The deadline bounds the whole transfer. Both return 0 or an errno
// value: ETIMEDOUT when the deadline passes, ECONNRESET when the peer closes the link, and
// libmodbus's EMBBADDATA for a frame whose MBAP header is malformed.

#include <chrono>
#include <QByteArray>
#include <QByteArrayView>

using Deadline = std::chrono::steady_clock::time_point;

int sendFrame(int socket, QByteArrayView bytes, Deadline deadline);
int receiveFrame(int socket, QByteArray &frame, Deadline deadline);
