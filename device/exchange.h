// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One request to the unit and what became of it, as the device component reports it to
// whoever records the traffic. Plain data: no widgets, no behaviour.

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>

struct Exchange
{
    enum class Outcome
    {
        Reply,     // the unit answered normally
        Exception, // the unit answered with an exception; see exceptionCode
        TimedOut,  // no reply within the time allowed
        LinkFailed // the link broke or could not be opened
    };

    QDateTime started;   // when the request went out
    quint8 function = 0; // Modbus function code
    quint16 address = 0; // first address; for the identification read (0x2B), the object id
    quint16 count = 0;   // number of items; 0 for the identification read
    Outcome outcome = Outcome::Reply;
    quint8 exceptionCode = 0; // meaningful only for Outcome::Exception
    qint64 durationUs = 0;    // from the request going out to the reply (or the failure)
    QByteArray request;       // PDU bytes: function code + data
    QByteArray reply;         // PDU bytes of the reply; empty when none came
};

Q_DECLARE_METATYPE(Exchange)
