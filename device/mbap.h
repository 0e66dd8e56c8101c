// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Modbus/TCP framing, as the unit simulator and the tests' own units frame the stream: the
// MBAP header (transaction id, protocol id 0, length, unit id) in front of each PDU. Every
// function takes untrusted bytes and never reads past the view it is given.

#include <QByteArray>
#include <QByteArrayView>

namespace Mbap {
constexpr int HeaderLength = 7; // transaction, protocol, length, unit
constexpr int MaxPduLength = 253;
constexpr int MaxAduLength = HeaderLength + MaxPduLength;
} // namespace Mbap

// The whole frame length that an MBAP header announces: 0 while fewer than 7 bytes are at
// hand, -1 when the header is malformed (protocol id not 0, length outside 2 to 254).
int mbapFrameLength(QByteArrayView header);

// The reply frame to request that carries pdu: the request's transaction and unit id, and the
// length that fits.
QByteArray replyFrame(QByteArrayView request, QByteArrayView pdu);

// An exception reply frame to the request frame's function; empty for a request shorter than
// an MBAP header and a function.
QByteArray exceptionFrame(QByteArrayView request, quint8 exceptionCode);
