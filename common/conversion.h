// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Value conversion shared by every window: whatever the component, a slider or a box hands
// over is first taken as a 32-bit signed integer, then shown as decimal or state text.

#include <QString>
#include <QVariant>

// Whole numbers stay as they are; fractions go to the nearest integer, an exact half to the
// even neighbour. Text is read as a number box reads it. Throws Failure for a value that is
// not a number (TypeMismatch) or does not fit 32 bits (Overflow).
qint32 toInt32(const QVariant &value);

// Plain decimal: "-5", "20000"; no grouping, blanks or leading zeros.
QString decimalText(qint32 value);

// "ON" for exactly 1, "OFF" for any other state.
QString stateText(qint32 state);
