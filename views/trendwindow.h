// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The trend view: a non-modal window with three charts over the same time range (the analog
// inputs, the counters, and the contact inputs and relays as steps), a check box per series, and
// the buttons for following the newest sample, pausing, and saving.
//
// Mouse: the wheel zooms around the pointer, a drag pans. Keys: + and - zoom, the arrow keys
// pan, End follows the newest sample again, Space pauses. Panning ends following; zooming while
// following keeps the newest sample at the right edge. Until the operator zooms, the span is
// the data's own, from the oldest sample kept to the newest, up to 10 minutes.
//
// A saved image holds the charts with their titles, a legend of the shown series beside each,
// and a heading with the time range.

#include "trendspan.h"

#include <array>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class SaveFolder;
class TrendBuffer;
class TrendChartView;

class TrendWindow final : public QWidget
{
    Q_OBJECT

public:
    // Its save dialogs start in saveFolder.
    TrendWindow(const TrendBuffer &buffer, SaveFolder &saveFolder, QWidget *parent = nullptr);

    // The buffer has a new entry: redraw soon, unless paused or hidden.
    void bufferChanged();

    // Writes the samples in the shown range as CSV, or the charts as a PNG image; throws
    // Failure when the file cannot be written.
    void saveCsv(const QString &path) const;
    void savePng(const QString &path);
    // What savePng writes.
    QPixmap image();
    const std::array<TrendChartView *, 3> &charts() const { return charts_; }

    const TrendSpan &span() const { return span_; }
    // Shows span; while following, only its width counts and it ends at the newest sample.
    void setSpan(const TrendSpan &span);
    bool isFollowing() const;
    bool isPaused() const;
    // Redraws now rather than at the next turn of the event loop.
    void redrawNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void zoom(double factor, double anchor);
    void pan(double fraction);
    void follow(bool on);
    void scheduleRedraw();
    // Open a save dialog and return at once; the file is written when one is chosen.
    void chooseCsvFile();
    void choosePngFile();

    const TrendBuffer &buffer_;
    SaveFolder &saveFolder_;
    TrendSpan span_;
    bool fitted_ = true;                     // the span is the data's own, until the operator zooms
    std::array<TrendChartView *, 3> charts_; // analog inputs, counters, contact inputs and relays
    QWidget *chartArea_;
    QScrollArea *scroll_;
    QPushButton *cmdFollow_;
    QPushButton *cmdPause_;
    QLabel *lblRange_;
    QTimer *redrawTimer_;
};
