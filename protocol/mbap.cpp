// SPDX-License-Identifier: GPL-3.0-or-later
#include "mbap.h"

#include <QtEndian>

using namespace Mbap;

std::optional<MbapHeader> mbapHeader(QByteArrayView bytes)
{
    if (bytes.size() < HeaderLength)
        return std::nullopt;
    MbapHeader header;
    header.transaction = qFromBigEndian<quint16>(bytes.data());
    header.protocol = qFromBigEndian<quint16>(bytes.data() + 2);
    header.length = qFromBigEndian<quint16>(bytes.data() + 4);
    header.unit = static_cast<quint8>(bytes[6]);
    return header;
}

int mbapFrameLength(QByteArrayView header)
{
    const std::optional<MbapHeader> read = mbapHeader(header);
    if (!read)
        return 0;
    // A length field of 6 gives a frame of 12 bytes: the unit id is counted in both the header and
    // the length, hence the -1 in frameLength().
    return read->wellFormed() ? read->frameLength() : -1;
}

QByteArray mbapFrame(quint16 transaction, quint8 unit, QByteArrayView pdu)
{
    // Left uninitialised because the lines below write all seven bytes.
    QByteArray bytes(HeaderLength, Qt::Uninitialized);
    qToBigEndian<quint16>(transaction, bytes.data());
    qToBigEndian<quint16>(0, bytes.data() + 2);
    // The extra 1 is the unit id, so a 5-byte PDU gives 6. The size is not checked, so keeping it
    // to 1 to MaxPduLength bytes is up to the caller.
    qToBigEndian<quint16>(static_cast<quint16>(pdu.size() + 1), bytes.data() + 4);
    bytes[6] = static_cast<char>(unit);
    return bytes.append(pdu);
}
