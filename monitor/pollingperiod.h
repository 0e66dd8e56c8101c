// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The polling timer's period: the interval in seconds times 1000, as a 16-bit signed product,
// so polling works with intervals of 0 to 32 seconds. 0 gives a period of 0, which means no
// ticks.

#include <QtGlobal>

// Throws Failure (Overflow) when the product does not fit 16 bits, and (InvalidPropertyValue)
// when it is negative: neither can be a timer's period.
qint16 pollingPeriod(qint16 intervalSeconds);
