// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendplotitem.h"

#include <QChart>
#include <QPainter>

namespace {
constexpr double markerSize = 4;

// Moves outer along the segment from inner until it is at x.
void pullIn(QPointF &outer, const QPointF &inner, double x)
{
    if (outer.x() != inner.x())
        outer = inner + (outer - inner) * ((x - inner.x()) / (outer.x() - inner.x()));
}

// Cuts a line at left and right: the sample before the shown range may lie a day away, and a
// line that long costs the rasterizer far more than the part that shows.
void clipToWidth(QPolygonF &line, double left, double right)
{
    qsizetype first = 0;
    while (first + 1 < line.size() && line[first + 1].x() < left)
        ++first;
    qsizetype last = line.size() - 1;
    while (last - 1 > first && line[last - 1].x() > right)
        --last;
    if (first > 0 || last < line.size() - 1)
        line = line.mid(first, last - first + 1);
    if (line.size() < 2)
        return;
    if (line.first().x() < left)
        pullIn(line.first(), line[1], left);
    if (line.last().x() > right)
        pullIn(line.last(), line[line.size() - 2], right);
}
} // namespace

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
    return chart_->plotArea().adjusted(-markerSize, -markerSize, markerSize, markerSize);
}

void TrendPlotItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF area = chart_->plotArea();
    if (area.isEmpty())
        return;
    painter->save();
    // A little beyond the frame, so a line along it and a sample at its edge show whole.
    painter->setClipRect(area.adjusted(-markerSize, -markerSize, markerSize, markerSize));
    painter->setRenderHint(QPainter::Antialiasing, false);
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
            clipToWidth(mapped, area.left() - 1, area.right() + 1);
            // A sample that stands alone is a small square in its line's colour.
            if (mapped.size() == 1)
                painter->fillRect(QRectF(mapped.first() - QPointF(markerSize, markerSize) / 2,
                                         QSizeF(markerSize, markerSize)),
                                  set.pen.color());
            else
                painter->drawPolyline(mapped);
        }
    }
    painter->restore();
}
