// SPDX-License-Identifier: GPL-3.0-or-later
#include "appidentity.h"

#include "appinfo.h"

#include <QCoreApplication>

// Stores the identity in QCoreApplication's static properties, from which PanelCommandLine::read
// takes the name and version for its version text.
void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("zd6152-panel"));
    QCoreApplication::setOrganizationName(QString::fromUtf8(AppInfo::Organization));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(AppInfo::Version));
}
