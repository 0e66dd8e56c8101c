// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Asking for a file to save to, or to read, without a nested event loop: the dialog opens
// window-modal over its parent and the call returns at once, so polling goes on while the
// operator chooses; what follows the choice runs when the dialog closes. Each dialog and
// warning frees itself when closed, and goes with its parent.
//
// Every file dialog starts in the documents folder and then in the folder last chosen in any
// of them (for this run: nothing is stored). A save dialog suggests a new name with the date
// and time in it, and a name typed without an extension gets the chosen filter's.

#include <functional>
#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>

// Where the save dialogs start.
class SaveFolder
{
public:
    // The folder of the last file chosen, or before any was the documents folder (the home
    // folder where there is none).
    QString path() const;
    void remember(const QString &file);

private:
    QString last_;
};

// base, the date and time, and the extension: "trend-20261231-093000.png".
QString suggestedName(const QString &base, const QString &extension,
                      const QDateTime &time = QDateTime::currentDateTime());
// The extension a filter such as "PNG (*.png)" names: "png"; empty when it names none.
QString filterExtension(const QString &filter);
// path, with ".extension" added when its file name has no extension of its own.
QString withExtension(const QString &path, const QString &extension);

// Opens a save dialog with this caption and filter, its name suggested from base. When it
// closes, chosen runs with the file chosen, or with an empty path when the operator cancelled;
// not once context is gone.
void openSaveDialog(QWidget *parent, SaveFolder &folder, const QString &caption,
                    const QString &filter, const QString &base, QFileDialog::Options options,
                    const QObject *context, std::function<void(const QString &path)> chosen);

// Opens a dialog with this caption and filter to choose an existing file to read; when it
// closes, chosen runs with the file chosen, or with an empty path when the operator cancelled;
// not once context is gone.
void openReadDialog(QWidget *parent, SaveFolder &folder, const QString &caption,
                    const QString &filter, const QObject *context,
                    std::function<void(const QString &path)> chosen);

// A message box over window that frees itself when closed, opened without waiting for it.
QMessageBox *openMessageBox(QWidget *window, QMessageBox::Icon icon, const QString &caption,
                            const QString &text, QMessageBox::StandardButtons buttons,
                            QMessageBox::StandardButton defaultButton);

// Opens a save dialog over window and, once a file is chosen, runs save with its path. When
// save throws Failure, a warning with the same caption shows its error line.
void openSaveDialogAndWarn(QWidget *window, SaveFolder &folder, const QString &caption,
                           const QString &filter, const QString &base,
                           std::function<void(const QString &path)> save);
