// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The trend view: a non-modal window with three charts over the same time range (the analog
// inputs, the counters, and the contact inputs and relays as steps) with the event datagrams
// marked across them, a check box per series and one for the events, and the buttons for
// following the newest sample, pausing, saving, and opening a data log.
//
// Mouse: the wheel zooms around the pointer, a drag pans. Keys: + and - zoom, the arrow keys
// pan, End follows the newest sample again, Space pauses. Panning ends following; zooming while
// following keeps the newest sample at the right edge. Until the operator zooms, the span is
// the data's own, from the oldest sample kept to the newest, up to 10 minutes.
//
// The same window also shows a history of its own, read from a data log: read-only, it neither
// follows nor pauses (nothing is added to it), and it opens on the whole history, with a note
// above the charts.
//
// A saved image holds the charts with their titles, a legend of the shown series (and of the
// events, where any show) beside each, and a heading with the window's title and time range.

#include "trendspan.h"

#include <array>
#include <memory>
#include <optional>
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
    // A read-only window over history, which it keeps, with its title and the note's text.
    TrendWindow(std::unique_ptr<const TrendBuffer> history, const QString &title,
                const QString &note, SaveFolder &saveFolder, QWidget *parent = nullptr);
    ~TrendWindow() override;

    // Whether it shows a history of its own.
    bool isReadOnly() const { return owned_ != nullptr; }
    const TrendBuffer &buffer() const { return buffer_; }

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

signals:
    // 記録を開く was pressed.
    void openLogRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void zoom(double factor, double anchor);
    void pan(double fraction);
    void follow(bool on);
    // From the oldest entry kept (or event, without entries) to the newest entry or event;
    // empty when there are none.
    std::optional<TrendSpan> wholeSpan() const;
    void showWhole();
    void scheduleRedraw();
    // Open a save dialog and return at once; the file is written when one is chosen.
    void chooseCsvFile();
    void choosePngFile();

    std::unique_ptr<const TrendBuffer> owned_;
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
    QLabel *lblNote_;
    QLabel *hint_;
    QTimer *redrawTimer_;
};
