// SPDX-License-Identifier: GPL-3.0-or-later
#include "enterkey.h"

#include <QKeyEvent>
#include <QPushButton>

// One filter object can serve many buttons: it consumes their Enter and Return presses and lets
// other events through.
void EnterPressesButton::watch(QPushButton *button)
{
    button->installEventFilter(this);
}

bool EnterPressesButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (!key->isAutoRepeat())
        static_cast<QPushButton *>(watched)->click();
    // Auto-repeats are consumed too, so the button never sees them.
    return true;
}
