// SPDX-License-Identifier: GPL-3.0-or-later
#include "connectline.h"

#include "failure.h"
#include "failurenumbers.h"
#include "zd6152.h"

QString connectLine(const QString &devInfo1, const QString &devInfo2, const QString &devInfo3)
{
    return QStringLiteral("CONNECT ZD6152   ") + devInfo1 + QStringLiteral("  ") + devInfo2 +
           QStringLiteral("  ") + devInfo3;
}

namespace {
// A text as the component gave it; a value with no text form fails like a failed read.
QString textOf(const QVariant &value, const char *name)
{
    if (!value.canConvert<QString>())
        throw Failure(QStringLiteral("%1 の値は文字列ではありません (%2)")
                          .arg(QLatin1String(name), QLatin1String(value.typeName())),
                      FailureNumber::TypeMismatch);
    return value.toString();
}
} // namespace

QCoro::Task<QString> readConnectLine(ZD6152 &component)
{
    const QString devInfo1 = textOf(co_await component.DevInfo1(), "DevInfo1");
    const QString devInfo2 = textOf(co_await component.DevInfo2(), "DevInfo2");
    const QString devInfo3 = textOf(co_await component.DevInfo3(), "DevInfo3");
    co_return connectLine(devInfo1, devInfo2, devInfo3);
}
