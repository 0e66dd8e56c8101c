// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceid.h"

#include <QtEndian>

using namespace DeviceId;

namespace {
// Builds and reads the messages of a Modbus device identification exchange, for the asking and the
// answering end. The asking end frames a request with deviceIdRequest and decodes the reply with
// parseDeviceIdResponse. answerDeviceIdRequest checks a whole request frame and returns an
// exception or as many objects as one PDU holds. Nothing is kept between calls: a longer list
// continues through the next object id that the reply carries and a following request can ask for.
constexpr quint8 IllegalFunction = 0x01;
constexpr quint8 IllegalDataAddress = 0x02;
constexpr quint8 IllegalDataValue = 0x03;

// The view holds char, which may be signed; the cast keeps bytes from 0x80 up from turning
// negative in comparisons and lengths. The caller checks the index.
quint8 byteAt(QByteArrayView bytes, qsizetype index)
{
    return static_cast<quint8>(bytes[index]);
}

} // namespace

QByteArray deviceIdRequestData(quint8 readCode, quint8 objectId)
{
    QByteArray bytes;
    for (const quint8 byte : {MeiType, readCode, objectId})
        bytes.append(static_cast<char>(byte));
    return bytes;
}

QByteArray deviceIdRequest(quint16 transactionId, quint8 unitId, quint8 readCode, quint8 objectId)
{
    QByteArray bytes(Mbap::HeaderLength, Qt::Uninitialized);
    qToBigEndian<quint16>(transactionId, bytes.data());
    qToBigEndian<quint16>(0, bytes.data() + 2);
    // The length field counts the bytes after it: unit id, function code and three data bytes, 5
    // in all.
    qToBigEndian<quint16>(5, bytes.data() + 4);
    bytes[6] = static_cast<char>(unitId);
    bytes.append(static_cast<char>(Function));
    return bytes + deviceIdRequestData(readCode, objectId);
}

DeviceIdReply parseDeviceIdResponse(QByteArrayView pdu, quint8 readCode)
{
    // Fields are filled only once the PDU has passed its checks, so a malformed one returns the
    // reply as default-constructed, without partial objects.
    DeviceIdReply reply;
    if (pdu.isEmpty() || pdu.size() > Mbap::MaxPduLength)
        return reply;
    if (byteAt(pdu, 0) == ExceptionFunction) {
        if (pdu.size() == 2 && byteAt(pdu, 1) != 0) {
            reply.kind = DeviceIdReply::Kind::Exception;
            reply.exceptionCode = byteAt(pdu, 1);
        }
        return reply;
    }
    if (pdu.size() < ReplyHeaderLength || byteAt(pdu, 0) != Function || byteAt(pdu, 1) != MeiType ||
        byteAt(pdu, 2) != readCode)
        return reply;
    const quint8 more = byteAt(pdu, 4);
    if (more != 0 && more != MoreFollows)
        return reply;
    const int count = byteAt(pdu, 6);
    qsizetype at = ReplyHeaderLength;
    std::vector<std::pair<quint8, QByteArray>> objects;
    for (int i = 0; i < count; ++i) {
        // Both the two-byte object header and the announced length are tested against the bytes
        // left, so a wrong length cannot read past the PDU.
        if (pdu.size() - at < 2)
            return reply;
        const quint8 id = byteAt(pdu, at);
        const qsizetype length = byteAt(pdu, at + 1);
        at += 2;
        if (pdu.size() - at < length)
            return reply;
        objects.emplace_back(id, pdu.sliced(at, length).toByteArray());
        at += length;
    }
    // Bytes left over after the announced number of objects make the whole reply malformed.
    if (at != pdu.size())
        return reply;
    reply.kind = DeviceIdReply::Kind::Objects;
    reply.moreFollows = more == MoreFollows;
    reply.nextObjectId = byteAt(pdu, 5);
    reply.objects = std::move(objects);
    return reply;
}

QByteArray answerDeviceIdRequest(QByteArrayView request, const DeviceIdObjects &objects)
{
    // A frame that ends with its header has no function code to answer, so the result is empty.
    if (request.size() <= Mbap::HeaderLength)
        return {};
    if (request.size() != Mbap::HeaderLength + 4)
        return exceptionFrame(request, IllegalDataValue);
    if (byteAt(request, Mbap::HeaderLength + 1) != MeiType)
        return exceptionFrame(request, IllegalFunction);
    const quint8 code = byteAt(request, Mbap::HeaderLength + 2);
    quint8 first = byteAt(request, Mbap::HeaderLength + 3);
    if (code < BasicStream || code > IndividualAccess)
        return exceptionFrame(request, IllegalDataValue);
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
        // The size counts the reply header, the objects so far and two bytes for this object's id
        // and length. An object that does not fit is left whole for the next reply.
        if (ReplyHeaderLength + body.size() + 2 + value.size() > Mbap::MaxPduLength)
            break;
        body.append(static_cast<char>(id));
        body.append(static_cast<char>(value.size()));
        body.append(value);
    }
    // The loop leaves id at the first object not sent. Starting at 0 and stopping at 2, the reply
    // holds 2 objects, sets MoreFollows and names 2 as the next object.
    const bool more = id <= last;
    QByteArray pdu;
    for (const quint8 byte :
         {Function, MeiType, code, Conformity, more ? MoreFollows : quint8(0),
          more ? static_cast<quint8>(id) : quint8(0), static_cast<quint8>(id - first)})
        pdu.append(static_cast<char>(byte));
    return replyFrame(request, pdu + body);
}
