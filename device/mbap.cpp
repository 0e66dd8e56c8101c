// SPDX-License-Identifier: GPL-3.0-or-later
#include "mbap.h"

#include <QtEndian>

using namespace Mbap;

int mbapFrameLength(QByteArrayView header)
{
    if (header.size() < HeaderLength)
        return 0;
    const auto length = qFromBigEndian<quint16>(header.data() + 4);
    // The length field counts the unit id and the PDU: at least 1 + 1 for a bare function code, at
    // most 1 + 253.
    if (qFromBigEndian<quint16>(header.data() + 2) != 0 || length < 2 || length > MaxPduLength + 1)
        return -1;
    // The first six header bytes are not counted in length, so a length of 6 means a frame of 12.
    return HeaderLength - 1 + length;
}

QByteArray replyFrame(QByteArrayView request, QByteArrayView pdu)
{
    QByteArray bytes(HeaderLength, Qt::Uninitialized);
    qToBigEndian<quint16>(qFromBigEndian<quint16>(request.data()), bytes.data());
    qToBigEndian<quint16>(0, bytes.data() + 2);
    qToBigEndian<quint16>(static_cast<quint16>(pdu.size() + 1), bytes.data() + 4);
    bytes[6] = request[6];
    return bytes.append(pdu);
}

QByteArray exceptionFrame(QByteArrayView request, quint8 exceptionCode)
{
    if (request.size() <= HeaderLength)
        return {};
    // An exception repeats the function code with its high bit set: 0x03 becomes 0x83.
    const char pdu[] = {static_cast<char>(static_cast<quint8>(request[HeaderLength]) | 0x80),
                        static_cast<char>(exceptionCode)};
    return replyFrame(request, QByteArrayView(pdu, 2));
}
