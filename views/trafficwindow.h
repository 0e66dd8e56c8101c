// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The traffic view: a non-modal window listing the last exchanges with the unit, one line
// each (trafficline.h), in a fixed-pitch font so the columns line up; a line longer than the
// window scrolls sideways. Above the list, the counts since the window was first opened or
// since リセット (trafficcounts.h), kept also while it is closed.
//
// The list follows the newest line while the operator leaves it at its end with nothing
// selected; a selection or scrolling up pauses it, and End (or 最新に追従) resumes it. Lines
// are selected whole (click, Shift and Ctrl as usual); Ctrl+C or コピー copies the selected
// lines, each with its line end (all lines when none is selected). 保存 writes a header line and
// every line as UTF-8 text.
//
// The list is a view over the history with rows of one height: a new exchange lays nothing out
// and paints only the rows that show. While the window is hidden it holds no rows; it fills
// itself from the history when shown.

#include "trafficcounts.h"

#include <QWidget>

class QLabel;
class TrafficTable;
class QPushButton;
class QTimer;
class SaveFolder;
class TrafficHistory;
class TrafficModel;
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

    TrafficTable *list() const { return list_; }
    const TrafficCounts &counts() const { return counts_; }
    bool isFollowing() const { return following_; }
    // Shows the newest line and follows again, with nothing selected.
    void follow();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void count(const Exchange &exchange);
    // Every row now shows the next exchange: the selection and, while not following, the view
    // move with the lines, so that they stay where the operator left them.
    void shifted();
    void showCounts();
    void showFollowing();
    void copy();
    void chooseFile();

    const TrafficHistory &history_;
    SaveFolder &saveFolder_;
    TrafficModel *model_;
    TrafficTable *list_;
    QWidget *countsBox_;
    QLabel *lblCounts_;
    QLabel *lblFollow_;
    QTimer *countsTimer_; // shows the counts once per turn of the event loop
    TrafficCounts counts_;
    bool following_ = true; // the list shows its end, also as it grows
};
