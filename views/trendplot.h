// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a trend chart with its axis lines, tick marks and grid, and the labels of its
// time axis: a widget laid over the chart's plot area, drawn in the pens, font and colours of the
// chart's axis on the left, so that Qt Charts draws the frame, the title and the labels on the
// left and paints nothing again while only the lines change. The lines are kept in data units
// (milliseconds since the epoch, axis value) and drawn one pixel column per grid column
// (trendlines.h) into an image (trendraster.h) that is made again only when they change. An
// event datagram is a dotted line across the plot under the lines, with a small triangle at
// the top, in the events' colour (trendcolors.h); events in one pixel column are one mark.
//
// Why not Qt Charts' own axes and a chart item: its time axis lays itself out again, labels made
// as rich text, for every range it is given; the painter's stroker takes about 50 instructions a
// pixel for a grid line and 40 ns a segment for the lines; and every update of an item over the
// plot area paints the chart's background, grid and labels under it again. Together that was
// more than a millisecond a chart while following the newest sample.

#include "trendlines.h"

#include <map>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QStaticText>
#include <QWidget>
#include <vector>

class QAbstractAxis;
class QChart;
class QChartView;

struct PlotLines
{
    QColor color;
    QList<QPolygonF> lines;
};

// The value axis: its range and where its tick marks and grid lines go, in axis units.
struct PlotScale
{
    double min = 0, max = 1;
    std::vector<double> levels;

    bool operator==(const PlotScale &) const = default;
};

class TrendPlot final : public QWidget
{
public:
    // Over the plot area of view's chart; the time axis takes its look from axis.
    TrendPlot(QChartView *view, const QAbstractAxis &axis);

    // The lines over grid and scale, and the marks of events in the grid's columns
    // (TrendGrid::columnOf, in increasing order); the time labels in timeFormat
    // (QDateTime::toString).
    void setLines(const TrendGrid &grid, const PlotScale &scale, const QString &timeFormat,
                  QList<PlotLines> lines, std::vector<qint64> events);
    // Follows the chart's plot area after it moved or changed size.
    void plotAreaChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setTicks(const QString &timeFormat);
    // Where a time and a value fall in image_.
    double xOf(double msecs) const;
    double yOf(double value) const;
    int columnOf(double msecs) const;
    // Brings image_ up to lines_: moves what it shows along with the grid and draws again only
    // the columns where the lines differ from those it shows, or everything.
    void drawLines();
    // The columns of image_ where lines_ and drawnLines_ differ, after image_ moved along.
    std::vector<char> changedColumns() const;
    void drawColumns(int first, int last);
    void drawEvent(int x, const QRect &columns);

    QChartView *view_;
    QChart *chart_;
    QRgb background_, gridColor_, axisColor_;
    QColor labelColor_;
    QFont labelFont_;
    QRect area_; // the plot area, in this widget
    TrendGrid grid_;
    PlotScale scale_;
    double yScale_ = 1; // pixels per axis unit
    QList<PlotLines> lines_;
    std::vector<qint64> events_;
    QImage image_;       // everything but the labels
    bool drawn_ = false; // image_ shows lines_
    // What image_ shows.
    TrendGrid drawnGrid_;
    PlotScale drawnScale_;
    QList<PlotLines> drawnLines_;
    std::vector<qint64> drawnEvents_;
    bool drawnValid_ = false;
    QString timeFormat_;
    std::map<qint64, QStaticText> labels_; // by tick time
};
