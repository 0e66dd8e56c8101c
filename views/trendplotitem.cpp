// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendplotitem.h"

#include <QChart>
#include <QPainter>

TrendPlotItem::TrendPlotItem(QChart *chart) : QGraphicsItem(chart), chart_(chart)
{
    setZValue(10); // over the grid
}

void TrendPlotItem::setLines(qint64 from, qint64 to, QList<PlotLines> lines)
{
    from_ = from;
    to_ = std::max(to, from + 1);
    lines_ = std::move(lines);
    update();
}

void TrendPlotItem::plotAreaChanged()
{
    prepareGeometryChange();
}

QRectF TrendPlotItem::boundingRect() const
{
    return chart_->plotArea();
}

void TrendPlotItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF area = chart_->plotArea();
    if (area.isEmpty())
        return;
    painter->save();
    painter->setClipRect(area);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double xScale = area.width() / double(to_ - from_);
    QPolygonF mapped;
    for (const PlotLines &set : std::as_const(lines_)) {
        const double ySpan = set.yMax > set.yMin ? set.yMax - set.yMin : 1.0;
        const double yScale = area.height() / ySpan;
        painter->setPen(set.pen);
        for (const QPolygonF &line : set.lines) {
            mapped.resize(line.size());
            for (qsizetype i = 0; i < line.size(); ++i)
                mapped[i] = QPointF(area.left() + (line[i].x() - double(from_)) * xScale,
                                    area.bottom() - (line[i].y() - set.yMin) * yScale);
            if (mapped.size() == 1)
                painter->drawPoint(mapped.first());
            else
                painter->drawPolyline(mapped);
        }
    }
    painter->restore();
}
