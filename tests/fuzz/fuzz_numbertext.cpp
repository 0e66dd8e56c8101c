// SPDX-License-Identifier: GPL-3.0-or-later
// A number box's text: reading and conversion must agree on every input, and the exact
// decimal rounding must match floating-point rounding wherever a double holds the text exactly.
#include "conversion.h"
#include "failure.h"
#include "failurenumbers.h"
#include "fuzzcheck.h"
#include "numbertext.h"

#include <cmath>

namespace {

// Digits in the text; up to 15 of them, a double reads the number exactly enough that its
// rounding to an integer is the true one.
int digitCount(const QString &text)
{
    return int(
        std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const NumberText number = readNumber(text);

    try {
        const qint32 value = textToInt32(text);
        check(number.status == NumberText::Number && number.value == value);
        check(toInt32(QVariant(text)) == value);
    } catch (const Failure &failure) {
        if (number.status == NumberText::NotANumber)
            check(failure.number() == FailureNumber::TypeMismatch);
        else
            check(failure.number() == FailureNumber::Overflow &&
                  (number.status == NumberText::Overflow || !std::in_range<qint32>(number.value)));
    }
    try {
        const qint16 value = textToInt16(text);
        check(number.status == NumberText::Number && number.value == value);
    } catch (const Failure &failure) {
        check(number.status != NumberText::Number || !std::in_range<qint16>(number.value));
    }

    if (number.status == NumberText::Number && digitCount(text) <= 15) {
        QString plain = text.trimmed();
        if (plain.endsWith(u'.'))
            plain.chop(1);
        if (plain.startsWith(u'.') || plain.startsWith(QLatin1String("-.")) ||
            plain.startsWith(QLatin1String("+.")))
            plain.insert(plain.indexOf(u'.'), u'0');
        bool ok = false;
        const double d = plain.toDouble(&ok);
        check(ok && std::rint(d) == double(number.value));
    }
    return 0;
}
