// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbertext.h"

#include "failure.h"
#include "failurenumbers.h"

#include <utility>

namespace {

// Turns the text of a number box into a rounded integer in one pass over its characters.
// readNumber trims blanks, takes the sign, gathers the whole part and what the fraction says about
// rounding, and reports the outcome as a status without throwing. The public converters go through
// convert, which turns a bad status or a value outside the target type into a Failure.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// ASCII digits only: QChar::isDigit also accepts digits of other scripts, for which subtracting
// '0' gives no digit value.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Values beyond this cannot fit any property; reading stops there and reports Overflow.
constexpr qint64 readLimit = qint64(1) << 40;

template<typename Int> Int convert(const QString &text)
{
    const NumberText number = readNumber(text);
    if (number.status == NumberText::NotANumber)
        throw Failure(QStringLiteral("数値ではありません: '%1'").arg(text),
                      FailureNumber::TypeMismatch);
    // The range is checked after rounding: for qint16, "32767.5" becomes 32768 and overflows,
    // while "-32768.5" goes to the even -32768 and fits.
    if (number.status == NumberText::Overflow || !std::in_range<Int>(number.value))
        throw Failure(
            QStringLiteral("%1ビット整数に収まりません: '%2'").arg(sizeof(Int) * 8).arg(text),
            FailureNumber::Overflow);
    return static_cast<Int>(number.value);
}

} // namespace

NumberText readNumber(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    qsizetype i = begin;
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    qint64 whole = 0;
    bool overflow = false;
    qsizetype digits = 0;
    for (; i < end && isDigit(text[i]); ++i, ++digits) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        // Clamping keeps the next multiplication within 64 bits however many digits follow; the
        // loop still runs on, so a later stray character makes the text NotANumber.
        if (whole > readLimit) {
            overflow = true;
            whole = readLimit;
        }
    }

    // The fraction decides the rounding: above one half rounds up, exactly one half rounds to
    // the even neighbour, below one half rounds down.
    int firstFractionDigit = 0;
    bool restNonZero = false;
    if (i < end && text[i] == u'.') {
        ++i;
        for (qsizetype f = 0; i < end && isDigit(text[i]); ++i, ++f, ++digits) {
            const int d = text[i].unicode() - u'0';
            if (f == 0)
                firstFractionDigit = d;
            else if (d != 0)
                restNonZero = true;
        }
    }
    if (digits == 0 || i != end)
        return {};

    // Rounding works on the magnitude and the sign is applied last: "2.5" gives 2, "3.5" gives 4
    // and "-2.51" gives -3.
    const bool up = firstFractionDigit > 5 || (firstFractionDigit == 5 && restNonZero) ||
                    (firstFractionDigit == 5 && whole % 2 == 1);
    if (up)
        ++whole;
    if (overflow)
        return {NumberText::Overflow, 0};
    return {NumberText::Number, negative ? -whole : whole};
}

qint16 textToInt16(const QString &text)
{
    return convert<qint16>(text);
}

qint32 textToInt32(const QString &text)
{
    return convert<qint32>(text);
}
