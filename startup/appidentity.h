// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's name, maker and version as the build gives them, set before anything reads
// them (--version, the About dialog), and the desktop entry the windows belong to.

// Sets the application and organisation names and the version; needs no application object.
void setApplicationIdentity();

// The windows' icon and the desktop entry's name, once the QApplication exists.
void setDesktopIdentity();
