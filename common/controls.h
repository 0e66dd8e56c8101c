// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The controls every window builds alike: each gets its object name, by which the tests and
// the accessibility tree find it, and its place from the window's twips table.

#include "twips.h"

#include <QLabel>
#include <QString>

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

// A label that shows a value: a channel's reading or a status. Assistive technology hears its
// accessible name as what it is ("アナログ入力 Ch.1") and its text as what it shows now ("990"),
// through the text interface, and is told of each change of the text.
class ValueLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit ValueLabel(QWidget *parent = nullptr);

    // QLabel's own, which are not virtual, tell nobody; a write through a ValueLabel is reported.
    void setText(const QString &text);
    void clear();
};
