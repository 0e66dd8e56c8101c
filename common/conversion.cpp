// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion.h"

#include "failure.h"
#include "failurenumbers.h"
#include "numbertext.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void notANumber(const QVariant &value)
{
    throw Failure(QStringLiteral("数値ではありません: %1").arg(value.toString()),
                  FailureNumber::TypeMismatch);
}

[[noreturn]] void tooLarge(const QVariant &value)
{
    throw Failure(QStringLiteral("32ビット整数に収まりません: %1").arg(value.toString()),
                  FailureNumber::Overflow);
}

qint32 fromDouble(const QVariant &value, double number)
{
    // Has to come first: NaN compares false with both limits below and would otherwise reach the
    // cast, which is undefined for it.
    if (!std::isfinite(number))
        tooLarge(value);
    // rint rounds in the default mode: to nearest, ties to even.
    const double rounded = std::rint(number);
    // The range is checked after rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.5 rounds to 2147483648 and is refused.
    if (rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max())
        tooLarge(value);
    return static_cast<qint32>(rounded);
}

template<typename Int> qint32 fromInteger(const QVariant &value, Int number)
{
    // Compares by value whatever the signedness, so an unsigned 4294967295 is refused and does not
    // turn into -1.
    if (!std::in_range<qint32>(number))
        tooLarge(value);
    return static_cast<qint32>(number);
}

} // namespace

qint32 toInt32(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return fromInteger(value, value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned types are read as unsigned, so that a value above the signed 64-bit range does
        // not turn negative before the check.
        return fromInteger(value, value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value, value.toDouble());
    case QMetaType::QString: {
        const NumberText number = readNumber(value.toString());
        if (number.status == NumberText::NotANumber)
            notANumber(value);
        // Two ways to be too large: readNumber reports an overflow itself, or it yields a value
        // outside 32 bits.
        if (number.status == NumberText::Overflow || !std::in_range<qint32>(number.value))
            tooLarge(value);
        return static_cast<qint32>(number.value);
    }
    default:
        // Types not listed end here too, among them bool and an invalid QVariant; neither counts
        // as 0.
        notANumber(value);
    }
}

QString decimalText(qint32 value)
{
    return QString::number(value);
}

QString stateText(qint32 state)
{
    // Only exactly 1 is ON; 2 or -1 gives OFF just as 0 does.
    return state == 1 ? QStringLiteral("ON") : QStringLiteral("OFF");
}
