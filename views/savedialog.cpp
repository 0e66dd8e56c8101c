// SPDX-License-Identifier: GPL-3.0-or-later
#include "savedialog.h"

#include "failure.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

// Lets the operator choose files and answer questions through dialogs that are opened, not
// executed, so whatever follows a choice is a callback run from the dialog's finished signal.
// openSaveDialog and openReadDialog set the dialog up and pass it to openFileDialog, which
// completes the name, updates the shared SaveFolder and calls chosen. openSaveDialogAndWarn adds a
// further step, the replace question, before saveOrWarn runs the save. The SaveFolder is held by
// reference until the dialog closes, so it must outlive any dialog whose context still lives.
QString SaveFolder::path() const
{
    if (!last_.isEmpty())
        return last_;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The standard location can be empty or name a folder that does not exist, so it is checked on
    // the disk before use.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void SaveFolder::remember(const QString &file)
{
    // Drops the file name: after "/data/trend.png" the next dialog starts in "/data".
    last_ = QFileInfo(file).absolutePath();
}

QString suggestedName(const QString &base, const QString &extension, const QDateTime &time)
{
    // The time has no colons, which some file systems refuse, and its fixed-width fields make
    // names with the same base sort by time.
    return base + u'-' + time.toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'.' + extension;
}

QString filterExtension(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    // The first match wins: "Images (*.png *.jpg)" gives "png". "All files (*)" has no match and
    // gives an empty string, which makes withExtension leave names as typed.
    return pattern.match(filter).captured(1);
}

QString withExtension(const QString &path, const QString &extension)
{
    // suffix() is what follows the last dot, so "trend.v2" counts as having an extension and
    // stays, while "trend" with "png" becomes "trend.png". An empty path must stay empty, since
    // the callbacks read it as cancelled.
    if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + extension;
}

namespace {
// A file dialog in folder that frees itself when closed; it is opened once set up.
QFileDialog *fileDialog(QWidget *parent, const SaveFolder &folder, const QString &caption,
                        const QString &filter, QFileDialog::AcceptMode mode,
                        QFileDialog::FileMode fileMode)
{
    auto *dialog = new QFileDialog(parent, caption, folder.path(), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(fileMode);
    // Restricts the choice to local files, because the result is used as a path and not as a URL.
    dialog->setSupportedSchemes({QStringLiteral("file")});
    return dialog;
}

// Opens dialog; when it closes, chosen runs with the file chosen (with ".extension" where its
// name has none), which folder remembers, or with an empty path.
void openFileDialog(QFileDialog *dialog, SaveFolder &folder, const QString &extension,
                    const QObject *context, std::function<void(const QString &path)> chosen)
{
    // The connection ends with context, so the handler cannot run after it is gone. extension is
    // copied because the caller's string no longer exists when the dialog closes.
    QObject::connect(dialog, &QDialog::finished, context,
                     [dialog, &folder, extension, chosen = std::move(chosen)](int result) {
                         QString path;
                         if (result == QDialog::Accepted) {
                             // value(0) gives an empty string for an empty list, where an index
                             // would be out of range. The path then stays empty and the remembered
                             // folder does not change.
                             path = withExtension(dialog->selectedFiles().value(0), extension);
                             if (!path.isEmpty())
                                 folder.remember(path);
                         }
                         chosen(path);
                     });
    dialog->open();
}
} // namespace

void openSaveDialog(QWidget *parent, SaveFolder &folder, const QString &caption,
                    const QString &filter, const QString &base, QFileDialog::Options options,
                    const QObject *context, std::function<void(const QString &path)> chosen)
{
    const QString extension = filterExtension(filter);
    QFileDialog *dialog =
        fileDialog(parent, folder, caption, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    dialog->setOptions(options);
    dialog->selectFile(suggestedName(base, extension));
    openFileDialog(dialog, folder, extension, context, std::move(chosen));
}

void openReadDialog(QWidget *parent, SaveFolder &folder, const QString &caption,
                    const QString &filter, const QObject *context,
                    std::function<void(const QString &path)> chosen)
{
    // The empty extension makes withExtension return the path unchanged: an existing file has to
    // be opened under the name it has, even one without an extension.
    openFileDialog(fileDialog(parent, folder, caption, filter, QFileDialog::AcceptOpen,
                              QFileDialog::ExistingFile),
                   folder, QString(), context, std::move(chosen));
}

// The box deletes itself on closing, so the returned pointer is good for connecting to its signals
// straight away but must not be kept beyond that.
QMessageBox *openMessageBox(QWidget *window, QMessageBox::Icon icon, const QString &caption,
                            const QString &text, QMessageBox::StandardButtons buttons,
                            QMessageBox::StandardButton defaultButton)
{
    auto *box = new QMessageBox(icon, caption, text, buttons, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(defaultButton);
    box->open();
    return box;
}

namespace {
// Runs from a signal handler, where an exception must not travel on through Qt's event loop, so a
// Failure ends here as a message box.
void saveOrWarn(QWidget *window, const QString &caption, const QString &path,
                const std::function<void(const QString &path)> &save)
{
    try {
        save(path);
    } catch (const Failure &failure) {
        openMessageBox(window, QMessageBox::Warning, caption, errorLine(failure), QMessageBox::Ok,
                       QMessageBox::Ok);
    }
}
} // namespace

// The file dialog's own question before replacing a file would wait in a loop of its own, so
// the question is asked here, the same way as the dialog.
void openSaveDialogAndWarn(QWidget *window, SaveFolder &folder, const QString &caption,
                           const QString &filter, const QString &base,
                           std::function<void(const QString &path)> save)
{
    // window is both parent and context: once it is gone, neither the question nor the save can
    // run.
    openSaveDialog(window, folder, caption, filter, base, QFileDialog::DontConfirmOverwrite, window,
                   [window, caption, save = std::move(save)](const QString &path) {
                       if (path.isEmpty())
                           return;
                       // The path already has its extension here, so the check is on the final
                       // name: typing "trend" where "trend.png" exists does ask.
                       if (!QFileInfo::exists(path)) {
                           saveOrWarn(window, caption, path, save);
                           return;
                       }
                       QMessageBox *question =
                           openMessageBox(window, QMessageBox::Warning, caption,
                                          QStringLiteral("%1 は既に存在します。\n置き換えますか?")
                                              .arg(QDir::toNativeSeparators(path)),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
                       // path and save are copied because the outer handler returns while the
                       // question is still open. An answer other than Yes leaves the file as it
                       // was.
                       QObject::connect(question, &QMessageBox::finished, window,
                                        [window, caption, path, save](int answer) {
                                            if (answer == QMessageBox::Yes)
                                                saveOrWarn(window, caption, path, save);
                                        });
                   });
}
