// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbusframes.h"

#include "deviceid.h"

QByteArray requestFrame(quint16 transaction, QByteArrayView pdu, quint8 unit)
{
    return mbapFrame(transaction, unit, pdu);
}

QByteArray statusRead(quint16 transaction)
{
    return requestFrame(transaction, QByteArray::fromHex("040000001f"));
}

QByteArray deviceIdRequest(quint16 transaction, quint8 unit, quint8 readCode, quint8 objectId)
{
    return mbapFrame(transaction, unit,
                     QByteArray(1, static_cast<char>(DeviceId::Function)) +
                         deviceIdRequestData(readCode, objectId));
}
