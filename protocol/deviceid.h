// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Read Device Identification (function 0x2B, MEI type 0x0E). The unit holds the three basic
// objects: VendorName (0), ProductCode (1) and MajorMinorRevision (2). Every function here takes
// untrusted bytes and never reads past the view it is given.

#include "mbap.h"

#include <array>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace DeviceId {
constexpr quint8 Function = 0x2B;
constexpr quint8 ExceptionFunction = Function | 0x80;
constexpr quint8 MeiType = 0x0E;
constexpr quint8 BasicStream = 0x01;
constexpr quint8 IndividualAccess = 0x04;
constexpr quint8 Conformity = 0x81; // basic objects, by stream and by individual access
constexpr quint8 MoreFollows = 0xFF;
constexpr int ObjectCount = 3;

constexpr int ReplyHeaderLength = 7; // function, MEI, code, conformity, more, next id, count
// The longest object a reply can carry: one object alone in a PDU of the largest size.
constexpr int MaxObjectLength = Mbap::MaxPduLength - ReplyHeaderLength - 2;
} // namespace DeviceId

using DeviceIdObjects = std::array<QByteArray, DeviceId::ObjectCount>;

// The request's data after the function code: MEI type, read code, first object id.
QByteArray deviceIdRequestData(quint8 readCode, quint8 objectId);

struct DeviceIdReply
{
    enum class Kind
    {
        Objects,
        Exception,
        Malformed
    };
    Kind kind = Kind::Malformed;
    quint8 exceptionCode = 0;
    bool moreFollows = false;
    quint8 nextObjectId = 0;
    std::vector<std::pair<quint8, QByteArray>> objects;
    QString fault; // what is wrong with a malformed reply, for the operator
};

// Reads the PDU (function code and data) of one reply to a request with readCode.
DeviceIdReply parseDeviceIdResponse(QByteArrayView pdu, quint8 readCode);
