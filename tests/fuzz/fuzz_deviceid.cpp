// SPDX-License-Identifier: GPL-3.0-or-later
// Device identification framing, both sides: the client's reply parser and the simulator's
// answer to a request must take any bytes, and every answer must be a frame whose PDU the
// parser reads.
#include "deviceid.h"
#include "fuzzcheck.h"
#include "modbusframes.h"
#include "replyframes.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (input.size() < 3)
        return 0;
    // Bytes 0 and 1 are not used (the corpus keeps its layout); byte 2 is the read code.
    const quint8 readCode = quint8(input[2]);
    const QByteArrayView frame = input.sliced(3);

    const int announced = mbapFrameLength(frame);
    check(announced >= -1 && announced <= MaxAduLength);

    // The bytes after the transaction id and read code as a reply PDU.
    const DeviceIdReply reply = parseDeviceIdResponse(frame, readCode);
    if (reply.kind == DeviceIdReply::Kind::Objects)
        for (const auto &object : reply.objects)
            check(object.second.size() < frame.size());

    // The same bytes as a whole identification request frame to the simulator.
    if (frame.size() <= Mbap::HeaderLength || announced != frame.size() ||
        quint8(frame[7]) != DeviceId::Function)
        return 0;
    const DeviceIdObjects objects{QByteArray("Vendor"), QByteArray(300, 'P'), QByteArray()};
    const QByteArray answer = answerDeviceIdRequest(frame, objects);
    if (!answer.isEmpty()) {
        check(mbapFrameLength(answer) == answer.size());
        check(answer.size() <= MaxAduLength);
        const quint8 askedCode = frame.size() > 9 ? quint8(frame[9]) : 0;
        check(qFromBigEndian<quint16>(answer.data() + 0) ==
                  qFromBigEndian<quint16>(frame.data() + 0) &&
              answer[6] == frame[6]);
        const DeviceIdReply parsed =
            parseDeviceIdResponse(answer.sliced(Mbap::HeaderLength), askedCode);
        check(parsed.kind != DeviceIdReply::Kind::Malformed);
        for (const auto &object : parsed.objects)
            check(object.second.size() <= DeviceId::MaxObjectLength);
    }
    return 0;
}
