// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The numbers of every failure the panel raises, in one place. They follow the numbers a
// desktop runtime and its socket library traditionally give these errors, so an operator's
// report stays familiar; failures of the unit's protocol have numbers of their own, and a
// Modbus exception adds its code to DeviceExceptionBase so that the code shows in the number.

#include <QtGlobal>

namespace FailureNumber {
// Values and arguments.
constexpr qint32 InvalidArgument = 5;        // a channel, value, address or timeout not taken,
                                             // a registry value with no data
constexpr qint32 Overflow = 6;               // a number that does not fit its type
constexpr qint32 TypeMismatch = 13;          // a value that is not a number or not a text
constexpr qint32 InvalidPropertyValue = 380; // a slider position or port outside its range

// The event socket.
constexpr qint32 AccessDenied = 10013; // the port may not be bound
constexpr qint32 AddressInUse = 10048; // the port is taken
constexpr qint32 BindFailed = 10049;   // any other reason the port cannot be bound

// Files: the data log, and the files the views save.
constexpr qint32 DeviceTimeout = 24;      // a write or sync of the log that does not end
constexpr qint32 DeviceIoError = 57;      // the disk reports an input/output error
constexpr qint32 DiskFull = 61;           // no space left, a quota reached, a file too large
constexpr qint32 PermissionDenied = 70;   // not permitted, or a read-only file system
constexpr qint32 AccessError = 75;        // not a regular file, or any other file error
constexpr qint32 PathNotFound = 76;       // a folder of the path is missing
constexpr qint32 InvalidFileFormat = 321; // an existing file that is not a log of the panel

// The link to the unit.
constexpr qint32 ConnectionLost = 10054;      // reset, broken pipe or closed by the unit
constexpr qint32 TimedOut = 10060;            // the lookup, connect or a reply ran out of time
constexpr qint32 ConnectionRefused = 10061;   // nothing listens at the unit's address and port
constexpr qint32 HostNotFound = 11001;        // the host name cannot be resolved
constexpr qint32 BadData = 30001;             // a reply that does not fit the request
constexpr qint32 CommunicationFailed = 30002; // any other failure of the link
constexpr qint32 NoStatus = 30003;            // a channel read before any status was fetched
constexpr qint32 DeviceExceptionBase = 31000; // + the Modbus exception code (0 to 255)

// Whether a call failed because the unit did not answer or the link to it failed (not because
// the unit refused a request or an argument was bad).
constexpr bool isLinkFailure(qint32 number)
{
    switch (number) {
    case ConnectionLost:
    case TimedOut:
    case ConnectionRefused:
    case HostNotFound:
    case BadData:
    case CommunicationFailed:
        return true;
    default:
        return false;
    }
}
} // namespace FailureNumber
