// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceid.h"

using namespace DeviceId;

namespace {
constexpr quint8 IllegalFunction = 0x01;
constexpr quint8 IllegalDataAddress = 0x02;
constexpr quint8 IllegalDataValue = 0x03;

quint8 byteAt(QByteArrayView bytes, qsizetype index)
{
    return static_cast<quint8>(bytes[index]);
}

quint16 wordAt(QByteArrayView bytes, qsizetype index)
{
    return static_cast<quint16>(byteAt(bytes, index) << 8 | byteAt(bytes, index + 1));
}

void appendWord(QByteArray &bytes, quint16 word)
{
    bytes.append(static_cast<char>(word >> 8));
    bytes.append(static_cast<char>(word & 0xFF));
}

// MBAP header (transaction and unit taken from the request) in front of a PDU.
QByteArray frame(QByteArrayView request, const QByteArray &pdu)
{
    QByteArray bytes;
    appendWord(bytes, wordAt(request, 0));
    appendWord(bytes, 0);
    appendWord(bytes, static_cast<quint16>(pdu.size() + 1));
    bytes.append(static_cast<char>(byteAt(request, 6)));
    return bytes + pdu;
}
} // namespace

int mbapFrameLength(QByteArrayView header)
{
    if (header.size() < MbapHeaderLength)
        return 0;
    const quint16 length = wordAt(header, 4);
    if (wordAt(header, 2) != 0 || length < 2 || length > MaxPduLength + 1)
        return -1;
    return MbapHeaderLength - 1 + length;
}

QByteArray deviceIdRequestData(quint8 readCode, quint8 objectId)
{
    QByteArray bytes;
    for (const quint8 byte : {MeiType, readCode, objectId})
        bytes.append(static_cast<char>(byte));
    return bytes;
}

QByteArray deviceIdRequest(quint16 transactionId, quint8 unitId, quint8 readCode, quint8 objectId)
{
    QByteArray bytes;
    appendWord(bytes, transactionId);
    appendWord(bytes, 0);
    appendWord(bytes, 5);
    bytes.append(static_cast<char>(unitId));
    bytes.append(static_cast<char>(Function));
    return bytes + deviceIdRequestData(readCode, objectId);
}

DeviceIdReply parseDeviceIdResponse(QByteArrayView pdu, quint8 readCode)
{
    DeviceIdReply reply;
    if (pdu.isEmpty() || pdu.size() > MaxPduLength)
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
    if (at != pdu.size())
        return reply;
    reply.kind = DeviceIdReply::Kind::Objects;
    reply.moreFollows = more == MoreFollows;
    reply.nextObjectId = byteAt(pdu, 5);
    reply.objects = std::move(objects);
    return reply;
}

QByteArray exceptionFrame(QByteArrayView request, quint8 exceptionCode)
{
    if (request.size() <= MbapHeaderLength)
        return {};
    QByteArray pdu;
    pdu.append(static_cast<char>(byteAt(request, MbapHeaderLength) | 0x80));
    pdu.append(static_cast<char>(exceptionCode));
    return frame(request, pdu);
}

QByteArray answerDeviceIdRequest(QByteArrayView request, const DeviceIdObjects &objects)
{
    if (request.size() <= MbapHeaderLength)
        return {};
    if (request.size() != MbapHeaderLength + 4)
        return exceptionFrame(request, IllegalDataValue);
    if (byteAt(request, MbapHeaderLength + 1) != MeiType)
        return exceptionFrame(request, IllegalFunction);
    const quint8 code = byteAt(request, MbapHeaderLength + 2);
    quint8 first = byteAt(request, MbapHeaderLength + 3);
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
        if (ReplyHeaderLength + body.size() + 2 + value.size() > MaxPduLength)
            break;
        body.append(static_cast<char>(id));
        body.append(static_cast<char>(value.size()));
        body.append(value);
    }
    const bool more = id <= last;
    QByteArray pdu;
    for (const quint8 byte :
         {Function, MeiType, code, Conformity, more ? MoreFollows : quint8(0),
          more ? static_cast<quint8>(id) : quint8(0), static_cast<quint8>(id - first)})
        pdu.append(static_cast<char>(byte));
    return frame(request, pdu + body);
}
