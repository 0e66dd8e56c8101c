// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The event box: a multi-line text box that shows the latest event datagram's text. Laying out
// a very long line takes long, so only the first ShownLength characters of a longer text are
// laid out, followed by "…"; the whole text stays the box's to copy: a selection that reaches
// the cut copies everything from its start to the end of the datagram. Typing into the box
// makes it an ordinary text box again until the next datagram.

#include <QPlainTextEdit>

class EventBox final : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr qsizetype ShownLength = 2000;

    explicit EventBox(QWidget *parent = nullptr);

    void showDatagram(const QString &text);
    // The datagram's whole text, or what the box holds once the operator has typed into it.
    QString fullText() const;

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    QString full_; // set only while what is shown is cut
    bool showing_ = false;
};
