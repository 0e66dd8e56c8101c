// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a trend chart with its axis lines, tick marks and grid, and the labels of its
// time axis, drawn over the chart's plot area; Qt Charts draws the rest (background, title, the
// labels on the left). The lines are kept in data units (milliseconds since the epoch, axis
// value) and drawn one pixel column per grid column (trendlines.h) into an image of their own
// (trendraster.h), made again only when they change, in the pens, font and colour of the
// chart's axis on the left. Qt Charts' time axis lays itself out again, labels made as rich
// text, for every range it is given, and the painter's stroker takes about 50 instructions a
// pixel for a grid line: together more than a millisecond a chart while following the newest
// sample.

#include "trendlines.h"

#include <map>
#include <QGraphicsItem>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPolygonF>
#include <QStaticText>
#include <vector>

class QAbstractAxis;
class QChart;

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

class TrendPlotItem final : public QGraphicsItem
{
public:
    // The time axis takes its look from axis.
    TrendPlotItem(QChart *chart, const QAbstractAxis &axis);

    // The lines over grid and scale; the time labels in timeFormat (QDateTime::toString).
    void setLines(const TrendGrid &grid, const PlotScale &scale, const QString &timeFormat,
                  QList<PlotLines> lines);
    // The plot area moved or changed size.
    void plotAreaChanged();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // The plot area with room around it for a line along its frame and a sample at its edge.
    QRectF linesRect() const;
    // Below the plot area, where the time labels go.
    QRectF labelsRect() const;
    void setTicks(const QString &timeFormat);
    // Where a time and a value fall in image_.
    double xOf(double msecs) const;
    double yOf(double value) const;
    void drawLines();

    QChart *chart_;
    QPen gridPen_, axisPen_;
    QColor labelColor_;
    QFont labelFont_;
    TrendGrid grid_;
    PlotScale scale_;
    QList<PlotLines> lines_;
    QImage image_;       // the lines, over linesRect()
    bool drawn_ = false; // image_ shows lines_
    QString timeFormat_;
    std::map<qint64, QStaticText> labels_; // by tick time
};
