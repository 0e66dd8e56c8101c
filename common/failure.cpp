// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

#include "conversion.h"

// Formats the what() text once, at construction; it reads the description_ member, not the
// moved-from parameter, so description_ and number_ must stay declared before what_.
Failure::Failure(QString description, qint32 number)
    : description_(std::move(description)), number_(number),
      what_(description_.toUtf8() + " (" + QByteArray::number(number_) + ")")
{
}

QString errorLine(const Failure &failure)
{
    return QStringLiteral("エラー：") + u'\'' + failure.description() + QStringLiteral("' ") +
           u'(' + decimalText(failure.number()) + u')';
}
