// SPDX-License-Identifier: GPL-3.0-or-later
#include "abouttext.h"

// Joins fixed wording and the caller's values into display strings; an empty value leaves just the
// wording.
QString aboutCaption(const QString &title)
{
    return title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報");
}

QString versionText(quint16 major, quint16 minor, quint16 revision)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString descriptionText(const QString &notice, const QString &homePage)
{
    return notice + QStringLiteral("\r\n\r\nHomePage ") + homePage;
}
