// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How each failure of the link to the unit reads to the operator, with its number
// (failurenumbers.h). A time-out says what ran out: the name lookup, the connect or the reply.

#include "failure.h"

#include <QString>

// "host:port", with an IPv6 address in brackets.
QString unitAddress(const QString &host, qint32 port);

Failure lookupTimedOut(const QString &host, qint32 timeoutMs);
Failure hostNotFound(const QString &host, const QString &reason);
Failure connectTimedOut(const QString &unit, qint32 timeoutMs);
Failure connectRefused(const QString &unit);
Failure connectFailed(const QString &unit, const QString &reason);
Failure replyTimedOut(const QString &unit, qint32 timeoutMs);
Failure linkLost(const QString &unit, const QString &reason);
Failure badReply(const QString &unit, const QString &what);
// The component was destroyed (the program ends) while the call waited.
Failure callAbandoned(const QString &unit);

// A Modbus exception answered by the unit, with its code.
Failure deviceExceptionFailure(int exceptionCode);
