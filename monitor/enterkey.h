// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Enter and Return press the button that has the keyboard focus, as Space does; a key held
// down presses it once.

#include <QObject>

class QPushButton;

class EnterPressesButton final : public QObject
{
    Q_OBJECT

public:
    explicit EnterPressesButton(QObject *parent = nullptr) : QObject(parent) {}
    void watch(QPushButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
