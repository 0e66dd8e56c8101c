// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendplot.h"

#include "trendraster.h"
#include "trendscale.h"

#include <QAbstractAxis>
#include <QChartView>
#include <QDateTime>
#include <QPainter>

#include <cmath>

namespace {
// A lone sample is a square this wide; lines may run this far beyond the frame at the sides and
// below, and the tick marks are this long.
constexpr int markerSize = 4;
// Between the tick marks and the labels.
constexpr int labelGap = 2;
// Kept clear at the chart's right and bottom edges, where its background has round corners.
constexpr int cornerRoom = 6;

// The colour a brush fills with; the themes fill the chart with a gradient from one colour to
// the same.
QColor fillColor(const QBrush &brush)
{
    if (const QGradient *gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
        return gradient->stops().first().second;
    return brush.color();
}

// color as it shows over background.
QRgb over(const QColor &color, QRgb background)
{
    const double alpha = color.alphaF();
    const auto mix = [alpha](int top, int bottom) {
        return int(std::lround(top * alpha + bottom * (1 - alpha)));
    };
    return qRgb(mix(color.red(), qRed(background)), mix(color.green(), qGreen(background)),
                mix(color.blue(), qBlue(background)));
}
} // namespace

TrendPlot::TrendPlot(QChartView *view, const QAbstractAxis &axis)
    : QWidget(view->viewport()), view_(view), chart_(view->chart()),
      background_(fillColor(chart_->backgroundBrush()).rgb()),
      gridColor_(over(axis.gridLinePen().color(), background_)),
      axisColor_(over(axis.linePen().color(), background_)),
      labelColor_(axis.labelsBrush().color()), labelFont_(axis.labelsFont())
{
    // It paints every pixel of its own, and the chart under it handles the mouse.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TrendPlot::setLines(const TrendGrid &grid, const PlotScale &scale, const QString &timeFormat,
                         QList<PlotLines> lines)
{
    const bool moved = !(grid == grid_) || timeFormat != timeFormat_;
    grid_ = grid;
    scale_ = scale;
    lines_ = std::move(lines);
    drawn_ = false;
    if (moved)
        setTicks(timeFormat);
    update();
}

void TrendPlot::plotAreaChanged()
{
    const QRectF plot = chart_->plotArea();
    const QPoint topLeft = view_->mapFromScene(chart_->mapToScene(plot.topLeft()));
    const QPoint chartEnd = view_->mapFromScene(
        chart_->mapToScene(QPointF(chart_->size().width(), chart_->size().height())));
    // From just left of the plot area (the labels on the left end there) to the chart's corner,
    // so that the time labels have room.
    setGeometry(QRect(QPoint(topLeft.x() - markerSize, topLeft.y()),
                      QPoint(chartEnd.x() - cornerRoom, chartEnd.y() - cornerRoom)));
    area_ = QRect(markerSize, 0, int(plot.width()), int(plot.height()));
    drawn_ = false;
    update();
}

void TrendPlot::setTicks(const QString &timeFormat)
{
    if (timeFormat != timeFormat_) {
        labels_.clear();
        timeFormat_ = timeFormat;
    }
    // The ticks stay on round local times while the range moves, so most labels are kept.
    const qint64 offsetMs =
        QDateTime::fromMSecsSinceEpoch(qint64(grid_.start())).offsetFromUtc() * 1000LL;
    std::map<qint64, QStaticText> labels;
    for (const qint64 tick : timeTicks(grid_.start(), grid_.end(), offsetMs)) {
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

double TrendPlot::xOf(double msecs) const
{
    return area_.left() + grid_.position(msecs);
}

double TrendPlot::yOf(double value) const
{
    const double span = scale_.max > scale_.min ? scale_.max - scale_.min : 1.0;
    return area_.top() + (scale_.max - value) * (area_.height() / span);
}

void TrendPlot::drawLines()
{
    if (image_.size() != size())
        image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(background_);
    // The plot area's pixels run from area_.left() to area_.right() across and from 0 to
    // area_.bottom() down; the axes lie along its left edge and just below it.
    const double left = area_.left() + 0.5, right = area_.left() + grid_.count - 0.5;
    const double top = 0.5, bottom = area_.bottom() + 1.5;
    for (const double level : scale_.levels) {
        const double y = std::floor(yOf(level)) + 0.5;
        rasterizeLine(image_, QPolygonF({{left, y}, {right, y}}), gridColor_);
        rasterizeLine(image_, QPolygonF({{left - markerSize, y}, {left - 1, y}}), axisColor_);
    }
    for (const auto &[tick, label] : labels_) {
        const double column = std::floor(grid_.position(double(tick)));
        if (column < 0 || column >= grid_.count)
            continue;
        const double x = area_.left() + column + 0.5;
        rasterizeLine(image_, QPolygonF({{x, top}, {x, bottom - 1}}), gridColor_);
        rasterizeLine(image_, QPolygonF({{x, bottom}, {x, bottom + markerSize - 1}}), axisColor_);
    }
    rasterizeLine(image_, QPolygonF({{left, top}, {left, bottom}}), axisColor_);
    rasterizeLine(image_, QPolygonF({{left, bottom}, {right, bottom}}), axisColor_);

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

void TrendPlot::paintEvent(QPaintEvent *)
{
    if (area_.isEmpty())
        return;
    if (!drawn_)
        drawLines();
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    // The labels that fit whole, centred on their ticks; drawn here rather than into the image,
    // so that they stay sharp at any scale factor.
    painter.setFont(labelFont_);
    painter.setPen(labelColor_);
    for (const auto &[tick, label] : labels_) {
        const double x = area_.left() + std::floor(grid_.position(double(tick))) + 0.5;
        const QRectF box(
            QPointF(x - label.size().width() / 2, area_.bottom() + 1 + markerSize + labelGap),
            label.size());
        if (rect().contains(box.toAlignedRect()))
            painter.drawStaticText(box.topLeft(), label);
    }
}
