// SPDX-License-Identifier: GPL-3.0-or-later
#include "deviceid.h"

using namespace DeviceId;

namespace {
// The cast matters where char is signed: 0xAB would otherwise read as -85 and match no constant.
// The index is not checked here, so callers test the size first.
quint8 byteAt(QByteArrayView bytes, qsizetype index)
{
    return static_cast<quint8>(bytes[index]);
}

} // namespace

// Read code 1 from object 0 gives the bytes 0E 01 00.
QByteArray deviceIdRequestData(quint8 readCode, quint8 objectId)
{
    QByteArray bytes;
    for (const quint8 byte : {MeiType, readCode, objectId})
        bytes.append(static_cast<char>(byte));
    return bytes;
}

// Works from front to back, each length check covering the bytes read after it. The reply is
// filled in only once the whole PDU has passed, so a malformed one carries its fault text and no
// objects.
DeviceIdReply parseDeviceIdResponse(QByteArrayView pdu, quint8 readCode)
{
    DeviceIdReply reply;
    // The kind is left alone because a new reply already starts as Malformed.
    const auto malformed = [&reply](const QString &fault) {
        reply.fault = fault;
        return reply;
    };
    const auto hex = [](int value) {
        return QStringLiteral("0x%1").arg(value, 2, 16, QChar(u'0'));
    };
    if (pdu.isEmpty() || pdu.size() > Mbap::MaxPduLength)
        return malformed(QStringLiteral("PDU が %1 バイトです").arg(pdu.size()));
    // Comes before the header length check, since an exception reply has just two bytes: the
    // function code with its top bit set, and a code that must not be 0.
    if (byteAt(pdu, 0) == ExceptionFunction) {
        if (pdu.size() != 2 || byteAt(pdu, 1) == 0)
            return malformed(QStringLiteral("例外応答の例外コードが読めません"));
        reply.kind = DeviceIdReply::Kind::Exception;
        reply.exceptionCode = byteAt(pdu, 1);
        return reply;
    }
    // The fixed fields end at index 6, so past this point they can be read without further checks.
    if (pdu.size() < ReplyHeaderLength)
        return malformed(QStringLiteral("応答が %1 バイトしかありません (%2 バイト以上のはず)")
                             .arg(pdu.size())
                             .arg(ReplyHeaderLength));
    if (byteAt(pdu, 0) != Function)
        return malformed(QStringLiteral("関数コードが %1 です").arg(hex(byteAt(pdu, 0))));
    if (byteAt(pdu, 1) != MeiType)
        return malformed(QStringLiteral("MEI 種別が %1 です (%2 のはず)")
                             .arg(hex(byteAt(pdu, 1)), hex(MeiType)));
    if (byteAt(pdu, 2) != readCode)
        return malformed(QStringLiteral("読み出しコードが %1 です (%2 のはず)")
                             .arg(byteAt(pdu, 2))
                             .arg(readCode));
    const quint8 more = byteAt(pdu, 4);
    if (more != 0 && more != MoreFollows)
        return malformed(
            QStringLiteral("続きの有無が %1 です (0x00 か 0xff のはず)").arg(hex(more)));
    // The count is only a claim, up to 255; the loop stops with a fault as soon as the bytes run
    // out.
    const int count = byteAt(pdu, 6);
    qsizetype at = ReplyHeaderLength;
    std::vector<std::pair<quint8, QByteArray>> objects;
    for (int i = 0; i < count; ++i) {
        // An object starts with its id and length byte. The position never passes the end of the
        // PDU, so the difference cannot go negative.
        if (pdu.size() - at < 2)
            return malformed(QStringLiteral("オブジェクト数 %1 に対してオブジェクトが %2 個しかあ"
                                            "りません")
                                 .arg(count)
                                 .arg(i));
        const quint8 id = byteAt(pdu, at);
        const qsizetype length = byteAt(pdu, at + 1);
        at += 2;
        // In a 12-byte PDU the first object's data starts at 9: a length of 3 just fits, 4 is
        // refused.
        if (pdu.size() - at < length)
            return malformed(QStringLiteral("オブジェクト %1 の長さ %2 が応答の残り %3 バイトを"
                                            "超えます")
                                 .arg(hex(id))
                                 .arg(length)
                                 .arg(pdu.size() - at));
        // Copies the bytes, so the reply stays valid after the caller's buffer is gone.
        objects.emplace_back(id, pdu.sliced(at, length).toByteArray());
        at += length;
    }
    // The objects must fill the PDU exactly; leftover bytes mean that the count or a length is
    // wrong.
    if (at != pdu.size())
        return malformed(QStringLiteral("オブジェクト %1 個の後に %2 バイト余ります")
                             .arg(count)
                             .arg(pdu.size() - at));
    reply.kind = DeviceIdReply::Kind::Objects;
    reply.moreFollows = more == MoreFollows;
    reply.nextObjectId = byteAt(pdu, 5);
    reply.objects = std::move(objects);
    return reply;
}
