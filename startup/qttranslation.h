// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt's own texts (context menus of the text boxes, message box buttons) in Japanese, like the
// rest of the panel, whatever the desktop's language.

class QCoreApplication;

// Loads qtbase_ja from Qt's translations folder and installs it in app; false when the file is
// missing, and the texts stay in English.
bool installQtJapanese(QCoreApplication &app);
