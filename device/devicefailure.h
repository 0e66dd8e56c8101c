// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers of the failures the device component raises. Network failures carry the socket
// error numbers that desktop socket libraries traditionally report; failures of the unit's
// protocol have numbers of their own, and a Modbus exception adds its code to
// DeviceExceptionBase so that the code shows in the number too.

#include <QtGlobal>

namespace DeviceFailure {
constexpr qint32 InvalidArgument = 5;         // a channel, value, address or timeout not accepted
constexpr qint32 ConnectionLost = 10054;      // reset, broken pipe or closed by the unit
constexpr qint32 TimedOut = 10060;            // no connection or no whole reply within TimeOut
constexpr qint32 ConnectionRefused = 10061;   // nothing listens at the unit's address and port
constexpr qint32 HostNotFound = 11001;        // the host name cannot be resolved
constexpr qint32 BadData = 30001;             // a reply that does not fit the request
constexpr qint32 CommunicationFailed = 30002; // any other failure of the link
constexpr qint32 NoStatus = 30003;            // a channel read before any status was fetched
constexpr qint32 DeviceExceptionBase = 31000; // + the Modbus exception code (1 to 255)
} // namespace DeviceFailure
