// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventbox.h"

#include <QMimeData>
#include <QTextCursor>

// Keeps a cut datagram's whole text in full_ beside the shortened display; fullText and copying
// read it, and an edit drops it.
EventBox::EventBox(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            full_.clear();
    });
}

void EventBox::showDatagram(const QString &text)
{
    // setPlainText emits textChanged, whose handler would otherwise clear full_.
    showing_ = true;
    if (text.size() <= ShownLength) {
        full_.clear();
        setPlainText(text);
    } else {
        qsizetype cut = ShownLength;
        // A surrogate pair at 1999 and 2000 moves the cut to 1999, so it is not split.
        if (text[cut - 1].isHighSurrogate())
            --cut;
        full_ = text;
        setPlainText(text.left(cut) + QChar(0x2026));
    }
    showing_ = false;
}

QString EventBox::fullText() const
{
    return full_.isEmpty() ? toPlainText() : full_;
}

QMimeData *EventBox::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const qsizetype cut = toPlainText().size() - 1; // where the "…" stands
    // With the cut at 2000, a selection ending there excludes the "…"; one ending at 2001 includes
    // it.
    if (full_.isEmpty() || cursor.selectionEnd() <= cut)
        return QPlainTextEdit::createMimeDataFromSelection();
    auto *data = new QMimeData;
    data->setText(full_.mid(cursor.selectionStart()));
    return data;
}
