// SPDX-License-Identifier: GPL-3.0-or-later
#include "savedialog.h"

#include "failure.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

void openSaveDialog(QWidget *parent, const QString &caption, const QString &filter,
                    QFileDialog::Options options, const QObject *context,
                    std::function<void(const QString &path)> chosen)
{
    auto *dialog = new QFileDialog(parent, caption, QString(), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOptions(options);
    dialog->setSupportedSchemes({QStringLiteral("file")});
    QObject::connect(
        dialog, &QDialog::finished, context, [dialog, chosen = std::move(chosen)](int result) {
            chosen(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
        });
    dialog->open();
}

namespace {
// A message box over window that frees itself when closed, opened without waiting for it.
QMessageBox *openBox(QWidget *window, QMessageBox::Icon icon, const QString &caption,
                     const QString &text, QMessageBox::StandardButtons buttons,
                     QMessageBox::StandardButton defaultButton)
{
    auto *box = new QMessageBox(icon, caption, text, buttons, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(defaultButton);
    box->open();
    return box;
}

void saveOrWarn(QWidget *window, const QString &caption, const QString &path,
                const std::function<void(const QString &path)> &save)
{
    try {
        save(path);
    } catch (const Failure &failure) {
        openBox(window, QMessageBox::Warning, caption, errorLine(failure), QMessageBox::Ok,
                QMessageBox::Ok);
    }
}
} // namespace

// The file dialog's own question before replacing a file would wait in a loop of its own, so
// the question is asked here, the same way as the dialog.
void openSaveDialogAndWarn(QWidget *window, const QString &caption, const QString &filter,
                           std::function<void(const QString &path)> save)
{
    openSaveDialog(window, caption, filter, QFileDialog::DontConfirmOverwrite, window,
                   [window, caption, save = std::move(save)](const QString &path) {
                       if (path.isEmpty())
                           return;
                       if (!QFileInfo::exists(path)) {
                           saveOrWarn(window, caption, path, save);
                           return;
                       }
                       QMessageBox *question =
                           openBox(window, QMessageBox::Warning, caption,
                                   QStringLiteral("%1 は既に存在します。\n置き換えますか?")
                                       .arg(QDir::toNativeSeparators(path)),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
                       QObject::connect(question, &QMessageBox::finished, window,
                                        [window, caption, path, save](int answer) {
                                            if (answer == QMessageBox::Yes)
                                                saveOrWarn(window, caption, path, save);
                                        });
                   });
}
