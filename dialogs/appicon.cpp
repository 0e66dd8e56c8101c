// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"

#include "appinfo.h"

#include <QApplication>
#include <QDir>

// Loads the icon's PNG files from the program's resources, singly by size or all together, and
// gives the result to the application.
QPixmap applicationIconPixmap(int size)
{
    return QPixmap(QStringLiteral(":/dialogs/icons/%1.png").arg(size));
}

QIcon applicationIcon()
{
    QIcon icon;
    const QDir icons(QStringLiteral(":/dialogs/icons"));
    // The folder listing decides the sizes, so none are named here.
    for (const QString &file : icons.entryList({QStringLiteral("*.png")}))
        icon.addFile(icons.filePath(file));
    return icon;
}

void setDesktopIdentity()
{
    QApplication::setWindowIcon(applicationIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppInfo::DesktopId));
}
