// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// co_await DialogFinished(dialog) suspends a handler until the dialog, opened with open(),
// has been closed, and gives its result. Nothing waits meanwhile: the thread's one event loop
// runs the window, its timer and the device calls under way. The handler goes on from within
// the dialog's finished signal, so it must not delete the dialog there (deleteLater does).

#include <coroutine>
#include <QDialog>

class DialogFinished
{
public:
    explicit DialogFinished(QDialog &dialog) : dialog_(dialog) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handler)
    {
        connection_ = QObject::connect(&dialog_, &QDialog::finished, &dialog_,
                                       [this, handler](int result) {
                                           QObject::disconnect(connection_);
                                           result_ = result;
                                           handler.resume();
                                       });
    }
    int await_resume() const noexcept { return result_; }

private:
    QDialog &dialog_;
    QMetaObject::Connection connection_;
    int result_ = QDialog::Rejected;
};
