// SPDX-License-Identifier: GPL-3.0-or-later
#include "savedialog.h"

#include "failure.h"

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

void openSaveDialogAndWarn(QWidget *window, const QString &caption, const QString &filter,
                           std::function<void(const QString &path)> save)
{
    openSaveDialog(window, caption, filter, {}, window,
                   [window, caption, save = std::move(save)](const QString &path) {
                       if (path.isEmpty())
                           return;
                       try {
                           save(path);
                       } catch (const Failure &failure) {
                           auto *box = new QMessageBox(QMessageBox::Warning, caption,
                                                       errorLine(failure), QMessageBox::Ok, window);
                           box->setAttribute(Qt::WA_DeleteOnClose);
                           box->setDefaultButton(QMessageBox::Ok);
                           box->open();
                       }
                   });
}
