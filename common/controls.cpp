// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString arrayName(QLatin1StringView name, int index)
{
    return name + u'(' + QString::number(index) + u')';
}

QLabel *textLabel(QWidget *parent, const QString &name, const QString &text, const Twips &at,
                  Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    placeTwips(label, at);
    label->adjustSize();
    return label;
}

QPushButton *placedButton(QWidget *parent, const QString &name, const QString &text,
                          const Twips &at)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    placeTwips(button, at);
    return button;
}

QLineEdit *placedBox(QWidget *parent, const QString &name, const Twips &at, Qt::Alignment alignment)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(alignment | Qt::AlignVCenter);
    placeTwips(box, at);
    return box;
}
