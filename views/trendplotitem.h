// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a trend chart, drawn over its plot area. The lines are kept in data units
// (milliseconds since the epoch, axis value) and mapped to the plot area when painted, so they
// stay right while the axes settle their labels and the plot area moves.

#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QPolygonF>

class QChart;

struct PlotLines
{
    QPen pen;
    QList<QPolygonF> lines;
    double yMin, yMax; // the range of the axis the lines belong to
};

class TrendPlotItem final : public QGraphicsItem
{
public:
    explicit TrendPlotItem(QChart *chart);

    void setLines(qint64 from, qint64 to, QList<PlotLines> lines);
    // The plot area moved or changed size.
    void plotAreaChanged();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QChart *chart_;
    qint64 from_ = 0, to_ = 1;
    QList<PlotLines> lines_;
};
