// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opening a data log in a trend window of its own (記録を開く in the trend window): a file
// dialog that starts where the save dialogs do (savedialog.h), then the log read on a thread of
// its own (logreading.h) behind a progress dialog, which shows when the reading takes longer
// than half a second and can stop it. Then the window opens (trendwindow.h), read-only, titled
// with the file's name, with a note of the log's rows and of what the history could not keep;
// or, for a log that is refused, a warning says what is wrong and where, and nothing opens.
// Nothing waits meanwhile. Several logs can be open at once; each window goes when closed, or
// with the main window.

#include <QObject>

class QWidget;
class SaveFolder;
class TrendWindow;

class LogOpener final : public QObject
{
    Q_OBJECT

public:
    // The windows are top-level children of windowParent; the file dialogs start in folder.
    LogOpener(QWidget *windowParent, SaveFolder &folder, QObject *parent = nullptr);

    // Opens the file dialog over window, and the log chosen.
    void choose(QWidget *window);
    // Reads the log at path and opens its window; the progress and any warning show over
    // window.
    void open(const QString &path, QWidget *window);

signals:
    void opened(TrendWindow *window);

private:
    QWidget *windowParent_;
    SaveFolder &folder_;
};
