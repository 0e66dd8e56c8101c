// SPDX-License-Identifier: GPL-3.0-or-later
#include "connectline.h"

#include "zd6152.h"

QString connectLine(const QString &devInfo1, const QString &devInfo2, const QString &devInfo3)
{
    return QStringLiteral("CONNECT ZD6152   ") + devInfo1 + QStringLiteral("  ") + devInfo2 +
           QStringLiteral("  ") + devInfo3;
}

QString readConnectLine(ZD6152 &component)
{
    const QString devInfo1 = component.DevInfo1().toString();
    const QString devInfo2 = component.DevInfo2().toString();
    const QString devInfo3 = component.DevInfo3().toString();
    return connectLine(devInfo1, devInfo2, devInfo3);
}
