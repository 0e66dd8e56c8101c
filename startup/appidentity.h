// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's name, maker and version as the build gives them, set before anything reads
// them (--version, the About dialog).

// Sets the application and organisation names and the version; needs no application object.
void setApplicationIdentity();
