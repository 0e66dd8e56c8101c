// SPDX-License-Identifier: GPL-3.0-or-later
#include "trafficline.h"

#include "csvrow.h"

namespace {
// Turns an exchange into the text of a traffic row. Each part, such as the request or the outcome,
// has a function of its own, and trafficLine joins them. trafficLine and trafficHeader both go
// through columns, so titles stand over their fields and a width changed there moves both.
QString functionName(quint8 function)
{
    switch (function) {
    case 0x01:
        return QStringLiteral("read coils");
    case 0x02:
        return QStringLiteral("read discrete inputs");
    case 0x03:
        return QStringLiteral("read holding registers");
    case 0x04:
        return QStringLiteral("read input registers");
    case 0x05:
        return QStringLiteral("write single coil");
    case 0x06:
        return QStringLiteral("write single register");
    case 0x0F:
        return QStringLiteral("write multiple coils");
    case 0x10:
        return QStringLiteral("write multiple registers");
    case 0x2B:
        return QStringLiteral("read device identification");
    default:
        // A code without a name here still reads as a sentence part after its hex byte: 0x17 gives
        // "0x17 function address 0 count 2".
        return QStringLiteral("function");
    }
}

QString hexByte(quint8 value)
{
    // Padded to two digits, with lower-case letters: 3 gives "0x03" and 43 gives "0x2b".
    return QStringLiteral("0x%1").arg(value, 2, 16, QChar(u'0'));
}
} // namespace

QString trafficTime(const Exchange &exchange)
{
    return isoLocalTime(exchange.started);
}

QString trafficRequest(const Exchange &exchange)
{
    const QString function = hexByte(exchange.function) + u' ' + functionName(exchange.function);
    // This function reads an object, not a range of addresses, so the address field is shown as a
    // one-byte object number and the count is left out.
    if (exchange.function == 0x2B)
        return function + QStringLiteral(" object ") + hexByte(quint8(exchange.address));
    return function + QStringLiteral(" address ") + QString::number(exchange.address) +
           QStringLiteral(" count ") + QString::number(exchange.count);
}

QString trafficOutcome(const Exchange &exchange)
{
    switch (exchange.outcome) {
    case Exchange::Outcome::Reply:
        return QStringLiteral("reply");
    case Exchange::Outcome::Exception:
        return QStringLiteral("exception ") + hexByte(exchange.exceptionCode);
    case Exchange::Outcome::TimedOut:
        return QStringLiteral("time-out");
    case Exchange::Outcome::LinkFailed:
        return QStringLiteral("link failure");
    }
    // Reached only if outcome holds none of the four values. Without a default case, compilers can
    // warn when a new outcome is not handled.
    return {};
}

QString trafficDuration(const Exchange &exchange)
{
    // From microseconds to milliseconds with all digits kept: 422 gives "0.422 ms".
    return QString::number(double(exchange.durationUs) / 1000.0, 'f', 3) + QStringLiteral(" ms");
}

QString trafficHex(const QByteArray &pdu)
{
    // The dash keeps the field visible when there are no bytes, so the line shows "< -" for an
    // empty reply.
    return pdu.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(pdu.toHex(' '));
}

namespace {
// Fields padded to their usual widths, so the lines form columns in a fixed-pitch font; two
// blanks or more always separate them.
QString columns(const QString &time, const QString &request, const QString &outcome,
                const QString &duration, const QString &requestBytes, const QString &replyBytes)
{
    // Negative widths pad on the right, the positive one on the left, so durations line up at
    // their unit. Widths are minimums: a longer field is not cut but pushes the rest of its line
    // along. The reply bytes come last and need no padding.
    return QStringLiteral("%1  %2  %3  %4  %5  %6")
        .arg(time, -29)
        .arg(request, -48)
        .arg(outcome, -14)
        .arg(duration, 12)
        .arg(requestBytes, -19)
        .arg(replyBytes);
}
} // namespace

QString trafficLine(const Exchange &exchange)
{
    // The > and < marks tell request bytes from reply bytes, and the header repeats them.
    return columns(trafficTime(exchange), trafficRequest(exchange), trafficOutcome(exchange),
                   trafficDuration(exchange), QStringLiteral("> ") + trafficHex(exchange.request),
                   QStringLiteral("< ") + trafficHex(exchange.reply));
}

QString trafficHeader()
{
    return columns(QStringLiteral("time"), QStringLiteral("request"), QStringLiteral("outcome"),
                   QStringLiteral("duration"), QStringLiteral("> request bytes"),
                   QStringLiteral("< reply bytes (hex)"));
}
