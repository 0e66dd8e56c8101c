// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Request frames the tests send to a unit, built on the shared framing (mbap.h).

#include "mbap.h"

#include <QByteArray>
#include <QByteArrayView>

// The longest frame Modbus/TCP allows: the header and the largest PDU.
constexpr int MaxAduLength = Mbap::HeaderLength + Mbap::MaxPduLength;

// A request frame with the transaction id and unit id around the PDU.
QByteArray requestFrame(quint16 transaction, QByteArrayView pdu, quint8 unit = 1);
// The panel's status read: function 4, address 0, count 31.
QByteArray statusRead(quint16 transaction);
// A whole Read Device Identification request frame.
QByteArray deviceIdRequest(quint16 transaction, quint8 unit, quint8 readCode, quint8 objectId);
