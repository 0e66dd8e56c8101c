// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text of one exchange with the unit, as the traffic view lists it and as the logging
// category zd6152.traffic writes it: time, request, outcome, duration, then the request and
// reply bytes in hex, separated by two blanks or more.
//
//   2026-12-31T09:30:00.125+09:00  0x04 read input registers address 0 count 31  reply
//       0.412 ms  > 04 00 00 00 1f     < 04 3e 00 0c ...
// (one line; wrapped here)

#include "exchange.h"

#include <QString>

// The fields one at a time.
QString trafficTime(const Exchange &exchange);
QString trafficRequest(const Exchange &exchange);
QString trafficOutcome(const Exchange &exchange);
QString trafficDuration(const Exchange &exchange);
QString trafficHex(const QByteArray &pdu); // "04 00 00 00 1f", "-" when empty

// The whole line.
QString trafficLine(const Exchange &exchange);
// The names of the fields, in the same columns: the first line of a saved traffic text.
QString trafficHeader();
