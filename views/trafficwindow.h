// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The traffic view: a non-modal window listing the last exchanges with the unit, one line
// each (trafficline.h), in a fixed-pitch font so the columns line up. It stays at the newest
// line while it is scrolled to the bottom. The selected lines can be copied (Ctrl+C or the
// button; all lines when nothing is selected), and all lines saved as UTF-8 text.
//
// The list is a read-only plain text view: a new line lays out only itself, where a table
// laid out and painted every visible cell again for each exchange (5 ms against 0.5 ms here).
// While the window is hidden it takes no lines; it fills itself from the history when shown.

#include <QWidget>

class QPlainTextEdit;
class SaveFolder;
class TrafficHistory;
struct Exchange;

class TrafficWindow final : public QWidget
{
    Q_OBJECT

public:
    TrafficWindow(const TrafficHistory &history, SaveFolder &saveFolder, QWidget *parent = nullptr);

    QString selectedText() const;
    QString allText() const;
    // Throws Failure when the file cannot be written.
    void saveText(const QString &path) const;

    QPlainTextEdit *list() const { return list_; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void append(const Exchange &exchange);
    void copy();
    void chooseFile();

    const TrafficHistory &history_;
    SaveFolder &saveFolder_;
    QPlainTextEdit *list_;
    bool current_ = false;  // the list holds every line of the history
    bool following_ = true; // the list shows its end, also as it grows
};
