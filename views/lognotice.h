// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data log's notice: a small non-modal window beside the main window that says, with the
// time, why the log stopped or which file it went on in. It stays until the operator closes
// it, gathers what happens meanwhile, and takes neither the keyboard focus nor any input from
// the main window. Before the main window is first shown (a --log failure at start) it waits
// and appears with it.

#include <QDialog>
#include <QStringList>

class QLabel;

class LogNotice final : public QDialog
{
    Q_OBJECT

public:
    // At most this many messages are kept, the newest.
    static constexpr qsizetype MaxMessages = 20;

    explicit LogNotice(QWidget *mainWindow);

    void add(const QString &message);
    // The messages shown, one a line, each after its time.
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void appear();

    QWidget *mainWindow_;
    QLabel *messages_;
    QStringList lines_;
    bool waiting_ = false; // for the main window to be shown
};
