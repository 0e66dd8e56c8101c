// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a number box: blanks around, an optional sign, decimal digits and an optional
// fraction ("20000", " -5 ", "2.5", ".5", "7."). Nothing else reads as a number: no exponent,
// grouping, hexadecimal prefix or decimal comma. Reading and conversion share readNumber, so
// a text that reads as a number always converts or overflows, never anything else.

#include <QString>

struct NumberText
{
    enum Status
    {
        Number,
        NotANumber,
        Overflow
    };
    Status status = NotANumber;
    // The number rounded to the nearest integer, an exact half to the even neighbour (exact on
    // the decimal digits, with no floating point). Valid when status is Number.
    qint64 value = 0;
};

NumberText readNumber(const QString &text);

// The box's text as a property value; throws Failure (TypeMismatch or Overflow) when the text
// does not read as a number or the rounded number does not fit the type.
qint16 textToInt16(const QString &text);
qint32 textToInt32(const QString &text);
