// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Asking for a file to save to without a nested event loop: the dialog opens window-modal over
// its parent and the call returns at once, so polling goes on while the operator chooses; what
// follows the choice runs when the dialog closes. Each dialog and warning frees itself when
// closed, and goes with its parent.

#include <functional>
#include <QFileDialog>

// Opens a save dialog with this caption and filter. When it closes, chosen runs with the file
// chosen, or with an empty path when the operator cancelled; not once context is gone.
void openSaveDialog(QWidget *parent, const QString &caption, const QString &filter,
                    QFileDialog::Options options, const QObject *context,
                    std::function<void(const QString &path)> chosen);

// Opens a save dialog over window and, once a file is chosen, runs save with its path. When
// save throws Failure, a warning with the same caption shows its error line.
void openSaveDialogAndWarn(QWidget *window, const QString &caption, const QString &filter,
                           std::function<void(const QString &path)> save);
