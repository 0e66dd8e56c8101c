// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The panel's icon, rendered at build time from dialogs/zd6152-panel.svg in every size the
// desktop's icon theme gets, and held in the program's resources; and the desktop entry the
// windows belong to.

#include <QIcon>
#include <QPixmap>

// One rendered size (16, 22, 24, 32, 48, 64, 128 or 256 pixels square).
QPixmap applicationIconPixmap(int size);

// Every rendered size, for the windows' icon.
QIcon applicationIcon();

// The windows' icon and the desktop entry's name, once the QApplication exists.
void setDesktopIdentity();
