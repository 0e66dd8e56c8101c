// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks that a press opens a dialog and returns while the dialog is up, as every dialog of
// the panel is opened: no nested event loop waits for it.

#include <functional>
#include <QTimer>
#include <QWidget>

// Runs press, which is to open a dialog of type D over parent and return while it is up; gives
// that dialog. Should press run the dialog's own event loop instead, the dialog is closed from
// inside that loop and nullptr comes back, so the test fails rather than waits.
template<class D> D *openedBy(QWidget *parent, const std::function<void()> &press)
{
    bool returned = false, held = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (D *dialog = parent->findChild<D *>(); dialog && !returned) {
            held = true;
            dialog->reject();
        }
    });
    guard.start(0);
    press();
    returned = true;
    D *dialog = held ? nullptr : parent->findChild<D *>();
    return dialog && dialog->isVisible() && dialog->windowModality() == Qt::WindowModal ? dialog
                                                                                        : nullptr;
}
