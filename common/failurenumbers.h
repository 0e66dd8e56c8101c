// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers of the failures raised outside the device component. They follow the numbers a
// desktop runtime traditionally gives these errors, so an operator's report stays familiar.

#include <QtGlobal>

namespace FailureNumber {
constexpr qint32 InvalidProcedureCall = 5;   // a registry value with no data at all
constexpr qint32 Overflow = 6;               // a number that does not fit its type
constexpr qint32 TypeMismatch = 13;          // a value that is not a number
constexpr qint32 InvalidPropertyValue = 380; // a slider position outside its range
} // namespace FailureNumber
