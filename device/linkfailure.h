#pragma once

// How a failed connect or exchange with the unit reads to the operator, and whether the link
// can be kept after it. Error numbers are errno values as libmodbus reports them.

#include "failure.h"

#include <QString>

// "host:port", with an IPv6 address in brackets.
QString unitAddress(const QString &host, qint32 port);

// A failed connect. libmodbus leaves errno at "operation now in progress" when the connect
// runs out of time, and reports a host that cannot be resolved as refused: the host is
// looked up again here to tell them apart.
Failure connectFailure(int errnum, const QString &host, qint32 port, qint32 timeoutMs);

// A failed request: time-out, bad data, lost link, a Modbus exception or anything else.
Failure exchangeFailure(int errnum, const QString &unit, qint32 timeoutMs);

// A Modbus exception answered by the unit, with its code.
Failure deviceExceptionFailure(int exceptionCode);

// Only an exception reply leaves the link in step; after any other failure it is closed.
bool keepsLink(int errnum);
