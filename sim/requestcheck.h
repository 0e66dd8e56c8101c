// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks a request of the standard functions (0x01 to 0x06, 0x0F, 0x10) before libmodbus
// answers it: its length, its counts and byte counts within the Modbus limits, and the
// output values within their ranges. libmodbus sleeps on its response timeout before it
// answers a bad count, so such a request must never reach it.

#include <optional>
#include <QByteArrayView>
#include <QtGlobal>

// The exception code to refuse the PDU with (function code first), or none when libmodbus
// may answer it. Addresses off the map are left to libmodbus ("illegal data address").
std::optional<quint8> requestRefusal(QByteArrayView pdu);
