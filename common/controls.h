// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The controls every window builds alike: each gets its object name, by which the tests and
// the accessibility tree find it, and its place from the window's twips table.

#include "twips.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The object name of member index of a control array, such as "lblDiVal(0)".
QString arrayName(QLatin1StringView name, int index);

// A plain-text label sized to its text, its top-left corner where the twips box starts.
QLabel *textLabel(QWidget *parent, const QString &name, const QString &text, const Twips &at,
                  Qt::Alignment alignment = Qt::AlignLeft);
QPushButton *placedButton(QWidget *parent, const QString &name, const QString &text,
                          const Twips &at);
QLineEdit *placedBox(QWidget *parent, const QString &name, const Twips &at,
                     Qt::Alignment alignment = Qt::AlignLeft);
