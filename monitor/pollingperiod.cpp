// SPDX-License-Identifier: GPL-3.0-or-later
#include "pollingperiod.h"

#include "failure.h"
#include "failurenumbers.h"

#include <utility>

// Turns an interval in seconds into a timer period in milliseconds, refusing a product that leaves
// the 16-bit range before it looks at the sign.
qint16 pollingPeriod(qint16 intervalSeconds)
{
    const qint32 product = qint32(intervalSeconds) * 1000;
    // 32 gives 32000 and passes; 33 gives 33000 and overflows. So does -33, while -1 gets as far
    // as the sign test.
    if (!std::in_range<qint16>(product))
        throw Failure(QStringLiteral("ポーリング間隔 %1 秒は周期 (最大 32767 ms) に収まりません")
                          .arg(intervalSeconds),
                      FailureNumber::Overflow);
    if (product < 0)
        throw Failure(QStringLiteral("ポーリング間隔が負です: %1 秒").arg(intervalSeconds),
                      FailureNumber::InvalidPropertyValue);
    return static_cast<qint16>(product);
}
