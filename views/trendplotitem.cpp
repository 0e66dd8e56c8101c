// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendplotitem.h"

#include "trendraster.h"
#include "trendscale.h"

#include <QAbstractAxis>
#include <QChart>
#include <QDateTime>
#include <QPainter>

#include <cmath>

namespace {
// A lone sample is a square this wide; lines may run this far beyond the frame, and the tick
// marks are this long.
constexpr int markerSize = 4;
// Between the tick marks and the labels.
constexpr double labelGap = 2;
} // namespace

// The item is a child of chart, so the chart deletes it with itself. The pens, font and colour are
// copies taken here: a later change to the axis does not reach the item.
TrendPlotItem::TrendPlotItem(QChart *chart, const QAbstractAxis &axis)
    : QGraphicsItem(chart), chart_(chart), gridPen_(axis.gridLinePen()), axisPen_(axis.linePen()),
      labelColor_(axis.labelsBrush().color()), labelFont_(axis.labelsFont())
{
    setZValue(10); // over the grid
}

// Only stores the data and asks for a repaint. The pixels are made in the next paint(), so several
// calls before it cost one drawLines().
void TrendPlotItem::setLines(const TrendGrid &grid, const PlotScale &scale,
                             const QString &timeFormat, QList<PlotLines> lines)
{
    // The time ticks and labels depend on the grid and the format alone, so new values over the
    // same grid leave the label area untouched.
    const bool moved = !(grid == grid_) || timeFormat != timeFormat_;
    grid_ = grid;
    scale_ = scale;
    lines_ = std::move(lines);
    drawn_ = false;
    if (moved) {
        // Needs the new grid_ in place, since it reads the range from there.
        setTicks(timeFormat);
        update(labelsRect());
    }
    update(linesRect());
}

void TrendPlotItem::plotAreaChanged()
{
    prepareGeometryChange();
    drawn_ = false;
}

QRectF TrendPlotItem::linesRect() const
{
    return chart_->plotArea().adjusted(-markerSize, -markerSize, markerSize, markerSize);
}

// Starts below the tick marks and reaches to the chart's right edge, so a label near the end may
// stick out past the plot area. Without room the rectangle is null: it adds nothing to
// boundingRect() and no label fits in it.
QRectF TrendPlotItem::labelsRect() const
{
    const QRectF area = chart_->plotArea();
    const QRectF below(area.left(), area.bottom() + markerSize,
                       chart_->size().width() - area.left(),
                       chart_->size().height() - area.bottom() - markerSize);
    return below.isValid() ? below : QRectF();
}

QRectF TrendPlotItem::boundingRect() const
{
    return linesRect().united(labelsRect());
}

void TrendPlotItem::setTicks(const QString &timeFormat)
{
    if (timeFormat != timeFormat_) {
        // Labels are keyed by time alone, so texts in the old format would pass for current ones.
        labels_.clear();
        timeFormat_ = timeFormat;
    }
    // The ticks stay on round local times while the range moves, so most labels are kept.
    const qint64 offsetMs =
        QDateTime::fromMSecsSinceEpoch(qint64(grid_.start())).offsetFromUtc() * 1000LL;
    std::map<qint64, QStaticText> labels;
    for (const qint64 tick : timeTicks(grid_.start(), grid_.end(), offsetMs)) {
        // Moves the map node over with its prepared text; the handle is empty when the tick is
        // new. Labels left behind are out of range and go when labels_ is replaced.
        if (auto kept = labels_.extract(tick)) {
            labels.insert(std::move(kept));
            continue;
        }
        QStaticText text(QDateTime::fromMSecsSinceEpoch(tick).toString(timeFormat_));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), labelFont_);
        labels.emplace(tick, std::move(text));
    }
    labels_ = std::move(labels);
}

double TrendPlotItem::xOf(double msecs) const
{
    return markerSize + grid_.position(msecs);
}

double TrendPlotItem::yOf(double value) const
{
    // A flat scale counts as one unit high, which avoids dividing by zero. With min 0, max 10 and
    // a plot 200 high, value 10 gives 4 and value 0 gives 204.
    const double span = scale_.max > scale_.min ? scale_.max - scale_.min : 1.0;
    return markerSize + (scale_.max - value) * chart_->plotArea().height() / span;
}

// Pixels are overwritten, not blended, so the order decides what shows: grid and tick marks first,
// the axes over them, the data last.
void TrendPlotItem::drawLines()
{
    const QSize size = linesRect().size().toSize();
    if (image_.size() != size)
        image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    // In image_, the plot area's pixels run from markerSize to markerSize + count - 1 across and
    // to markerSize + height - 1 down; the axes lie along its left edge and just below it.
    const double left = markerSize + 0.5, right = markerSize + grid_.count - 0.5;
    // For a plot 200 high the image has 208 rows: the plot takes rows 4 to 203, the axis row 204,
    // and the tick marks 204 to 207.
    const double top = markerSize + 0.5, bottom = markerSize + (size.height() - 2 * markerSize);
    const QRgb gridColor = gridPen_.color().rgba(), axisColor = axisPen_.color().rgba();
    for (const double level : scale_.levels) {
        const double y = std::floor(yOf(level)) + 0.5;
        rasterizeLine(image_, QPolygonF({{left, y}, {right, y}}), gridColor);
        rasterizeLine(image_, QPolygonF({{left - markerSize, y}, {left - 1, y}}), axisColor);
    }
    for (const auto &[tick, label] : labels_) {
        const double column = std::floor(grid_.position(double(tick)));
        if (column < 0 || column >= grid_.count)
            continue;
        const double x = markerSize + column + 0.5;
        rasterizeLine(image_, QPolygonF({{x, top}, {x, bottom - 1}}), gridColor);
        rasterizeLine(image_, QPolygonF({{x, bottom}, {x, bottom + markerSize - 1}}), axisColor);
    }
    rasterizeLine(image_, QPolygonF({{left, top}, {left, bottom + 0.5}}), axisColor);
    rasterizeLine(image_, QPolygonF({{left, bottom + 0.5}, {right, bottom + 0.5}}), axisColor);

    QPolygonF mapped;
    for (const PlotLines &set : std::as_const(lines_)) {
        for (const QPolygonF &line : set.lines) {
            mapped.resize(line.size());
            for (qsizetype i = 0; i < line.size(); ++i)
                mapped[i] = QPointF(xOf(line[i].x()), yOf(line[i].y()));
            if (mapped.size() == 1)
                rasterizeMarker(image_, mapped.first(), markerSize, set.color.rgb());
            else
                rasterizeLine(image_, mapped, set.color.rgb());
        }
    }
    drawn_ = true;
}

void TrendPlotItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF area = chart_->plotArea();
    // Leaves drawn_ false, so the image is made once the plot area has a size.
    if (area.isEmpty())
        return;
    if (!drawn_)
        drawLines();
    painter->drawImage(linesRect().topLeft(), image_);
    // The labels that fit whole below the plot area, centred on their ticks.
    const QRectF room = labelsRect();
    painter->save();
    painter->setFont(labelFont_);
    painter->setPen(labelColor_);
    for (const auto &[tick, label] : labels_) {
        // The same floor as for the tick marks centres the label on its mark's pixel. A label 40
        // wide at column 10 would start 9.5 left of the plot area, outside room, and is left out.
        const double x = area.left() + std::floor(grid_.position(double(tick))) + 0.5;
        const QRectF box(
            QPointF(x - label.size().width() / 2, area.bottom() + markerSize + labelGap),
            label.size());
        if (room.contains(box))
            painter->drawStaticText(box.topLeft(), label);
    }
    painter->restore();
}
