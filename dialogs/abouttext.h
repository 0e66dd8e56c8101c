// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The About dialog's texts, built from the application's settings.

#include <QString>

// The title directly followed by "のﾊﾞｰｼﾞｮﾝ情報".
QString aboutCaption(const QString &title);

// "Version " and major.minor.revision in plain decimal, for example "Version 2.10.3".
QString versionText(quint16 major, quint16 minor, quint16 revision);

// The notice, an empty line, then "HomePage " and the address; lines end in CR LF.
QString descriptionText(const QString &notice, const QString &homePage);
