// SPDX-License-Identifier: GPL-3.0-or-later
#include "replyframes.h"

#include <QtEndian>

using namespace DeviceId;

namespace {
constexpr quint8 IllegalFunction = 0x01;
constexpr quint8 IllegalDataAddress = 0x02;
constexpr quint8 IllegalDataValue = 0x03;

// Bytes are read as unsigned, since a plain char may be negative from 0x80 up and would compare
// wrongly. The caller checks the index.
quint8 byteAt(QByteArrayView bytes, qsizetype index)
{
    return static_cast<quint8>(bytes[index]);
}
} // namespace

QByteArray replyFrame(QByteArrayView request, QByteArrayView pdu)
{
    if (request.size() < Mbap::HeaderLength)
        return {};
    // The transaction id is the first two bytes, the unit id byte 6; both go back unchanged so
    // that the client can match the reply.
    return mbapFrame(qFromBigEndian<quint16>(request.data()), byteAt(request, 6), pdu);
}

QByteArray exceptionFrame(QByteArrayView request, quint8 exceptionCode)
{
    // Equal is too short as well: the function code is the byte after the header.
    if (request.size() <= Mbap::HeaderLength)
        return {};
    // The high bit marks an exception: function 0x2B is answered as 0xAB, followed by the code.
    const char pdu[] = {static_cast<char>(byteAt(request, Mbap::HeaderLength) | 0x80),
                        static_cast<char>(exceptionCode)};
    return replyFrame(request, QByteArrayView(pdu, 2));
}

QByteArray answerDeviceIdRequest(QByteArrayView request, const DeviceIdObjects &objects)
{
    if (request.size() <= Mbap::HeaderLength)
        return {};
    // The PDU is exactly four bytes: function, MEI type, read code and object id.
    if (request.size() != Mbap::HeaderLength + 4)
        return exceptionFrame(request, IllegalDataValue);
    if (byteAt(request, Mbap::HeaderLength + 1) != MeiType)
        return exceptionFrame(request, IllegalFunction);
    const quint8 code = byteAt(request, Mbap::HeaderLength + 2);
    quint8 first = byteAt(request, Mbap::HeaderLength + 3);
    if (code < BasicStream || code > IndividualAccess)
        return exceptionFrame(request, IllegalDataValue);
    // An unknown object is an error only when it was asked for by itself.
    if (first >= ObjectCount) {
        if (code == IndividualAccess)
            return exceptionFrame(request, IllegalDataAddress);
        first = 0; // a stream restarts at the first object
    }
    const int last = code == IndividualAccess ? first : ObjectCount - 1;

    QByteArray body;
    int id = first;
    for (; id <= last; ++id) {
        const QByteArray value = objects[id].left(MaxObjectLength);
        // The 2 stands for the id and length bytes before each value. With seven header bytes and
        // a limit of 253, objects of 100 bytes give 109, 211, then 313, so the third waits for the
        // next request.
        if (ReplyHeaderLength + body.size() + 2 + value.size() > Mbap::MaxPduLength)
            break;
        body.append(static_cast<char>(id));
        body.append(static_cast<char>(value.size()));
        body.append(value);
    }
    // The loop leaves id at the first object that did not fit, or past last when all did. In the
    // example above, from object 0, id is 2: the reply says more follows, names 2 as the next
    // object and counts two.
    const bool more = id <= last;
    QByteArray pdu;
    for (const quint8 byte :
         {Function, MeiType, code, Conformity, more ? MoreFollows : quint8(0),
          more ? static_cast<quint8>(id) : quint8(0), static_cast<quint8>(id - first)})
        pdu.append(static_cast<char>(byte));
    return replyFrame(request, pdu + body);
}
