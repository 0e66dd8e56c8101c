// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Modbus/TCP framing, for the panel's link, the unit simulator and the tests' own units: the
// MBAP header (transaction id, protocol id 0, length, unit id) in front of each PDU. Every
// function takes untrusted bytes and never reads past the view it is given.

#include <optional>
#include <QByteArray>
#include <QByteArrayView>

namespace Mbap {
constexpr int HeaderLength = 7; // transaction, protocol, length, unit
constexpr int MaxPduLength = 253;
// What the length field may say: the unit id and a PDU of 1 to MaxPduLength bytes.
constexpr int MinLengthField = 2;
constexpr int MaxLengthField = MaxPduLength + 1;
} // namespace Mbap

struct MbapHeader
{
    quint16 transaction = 0;
    quint16 protocol = 0;
    quint16 length = 0; // of the unit id and the PDU
    quint8 unit = 0;

    bool wellFormed() const
    {
        return protocol == 0 && length >= Mbap::MinLengthField && length <= Mbap::MaxLengthField;
    }
    // The whole frame's length, header included.
    int frameLength() const { return Mbap::HeaderLength - 1 + length; }
};

// The header at the start of bytes; empty while fewer than 7 bytes are at hand.
std::optional<MbapHeader> mbapHeader(QByteArrayView bytes);

// The whole frame length that an MBAP header announces: 0 while fewer than 7 bytes are at
// hand, -1 when the header is malformed (protocol id not 0, length outside 2 to 254).
int mbapFrameLength(QByteArrayView header);

// A frame with the transaction id and unit id given around the PDU.
QByteArray mbapFrame(quint16 transaction, quint8 unit, QByteArrayView pdu);
