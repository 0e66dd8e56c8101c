// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One chart of the trend view: a wall-clock time axis and, on the left, either a value axis
// that fits the shown values or, for on/off channels, a lane axis where each channel steps
// between off and on in a lane of its own. Qt Charts draws the frame, the title and the labels
// on the left; the lines, the grid and the time axis are drawn by a widget over the plot area
// (trendplot.h), because a failed refresh must break a line, which a chart series cannot show,
// because a full day is thinned to about one sample group per pixel first, and because Qt
// Charts costs more to move its time axis than everything else together.
//
// The event datagrams show as marks across the plot; a tool tip over a mark gives their times
// and texts.
//
// The mouse wheel asks to zoom around the pointer and a drag with the left button asks to pan;
// the window that owns the chart decides.

#include "trendbuffer.h"
#include "trendlines.h"
#include "trendscale.h"
#include "trendspan.h"

#include <functional>
#include <optional>
#include <QChartView>
#include <QColor>
#include <vector>

class QCategoryAxis;
class QValueAxis;
class TrendPlot;

struct TrendSeries
{
    int channel; // index into ChannelSample::values
    QColor color;
    int lane = -1; // -1: on the value axis; 0 and up: a step line in that lane, 0 at the bottom
    bool visible = true;
};

class TrendChartView final : public QChartView
{
    Q_OBJECT

public:
    // A value chart when laneNames is empty, otherwise a lane chart with those lanes, bottom
    // lane first.
    TrendChartView(const QString &title, const QStringList &laneNames, QWidget *parent = nullptr);

    void addSeries(const TrendSeries &series);
    void setSeriesVisible(int channel, bool visible);
    void setEventsVisible(bool visible);

    // Takes the samples in span from the buffer and redraws: the newest pixel column holds
    // span.to, and the columns stay aligned to the clock (trendlines.h).
    void redraw(const TrendBuffer &buffer, const TrendSpan &span);

    const std::vector<TrendSeries> &series() const;
    QString title() const;
    // Whether the last redraw marked any event.
    bool showsEvents() const { return !eventColumns_.empty(); }
    // The events marked near the widget position, a line each ("09:30:00.125  DI3 ON"); empty
    // when there are none.
    QString eventsAt(const QPointF &position) const;

signals:
    void zoomRequested(double factor, double anchor);
    void panRequested(double fraction);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // Where the widget position x falls across the plot area: 0 at its left edge, 1 at its right.
    double plotFraction(const QPointF &position) const;
    // Calls visit for each event of the last redraw's buffer in the columns first to last of
    // its grid, with its column, in time order.
    void forEachEvent(qint64 first, qint64 last,
                      const std::function<void(const TrendEvent &, qint64)> &visit) const;

    std::vector<TrendSeries> series_;
    bool eventsVisible_ = true;
    // What the last redraw showed: the buffer, its grid and the columns with events.
    const TrendBuffer *buffer_ = nullptr;
    TrendGrid grid_;
    std::vector<qint64> eventColumns_;
    TrendColumns columns_{{}}; // of the shown series, kept between redraws
    QValueAxis *valueAxis_ = nullptr;
    AxisRange shownRange_; // the value axis's range, as last set
    QCategoryAxis *laneAxis_ = nullptr;
    TrendPlot *plot_;
    std::optional<double> dragX_;
};
