// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendplot.h"

#include "trendcolors.h"
#include "trendraster.h"
#include "trendscale.h"

#include <QAbstractAxis>
#include <QChartView>
#include <QDateTime>
#include <QGraphicsLayout>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {
// A lone sample is a square this wide; lines may run this far beyond the frame at the sides and
// below, and the tick marks are this long. The labels start just below the tick marks.
constexpr int markerSize = 4;
// An event's triangle reaches this many pixels to either side of its line.
constexpr int eventReach = 3;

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
                         QList<PlotLines> lines, std::vector<qint64> events)
{
    const bool moved = !(grid == grid_) || timeFormat != timeFormat_;
    grid_ = grid;
    scale_ = scale;
    lines_ = std::move(lines);
    events_ = std::move(events);
    drawn_ = false;
    if (moved)
        setTicks(timeFormat);
    update();
}

void TrendPlot::plotAreaChanged()
{
    const QRectF plot = chart_->plotArea();
    const QPoint topLeft = view_->mapFromScene(chart_->mapToScene(plot.topLeft()));
    // The chart's background lies within the margins of its layout, with round corners.
    qreal left, top, right, bottom;
    chart_->layout()->getContentsMargins(&left, &top, &right, &bottom);
    const QPoint end = view_->mapFromScene(
        chart_->mapToScene(QPointF(chart_->size().width() - right - chart_->backgroundRoundness(),
                                   chart_->size().height() - bottom)));
    // From just left of the plot area (the labels on the left end there) to the bottom of the
    // background, short of its right corner, so that the time labels have room.
    const QPoint start(topLeft.x() - markerSize, topLeft.y());
    setGeometry(QRect(start, QSize(end.x() - start.x(), end.y() - start.y())));
    area_ = QRect(markerSize, 0, int(plot.width()), int(plot.height()));
    drawn_ = drawnValid_ = false;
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
    return area_.top() + (scale_.max - value) * yScale_;
}

int TrendPlot::columnOf(double msecs) const
{
    return int(std::clamp(std::floor(xOf(msecs)), -1.0, double(width())));
}

void TrendPlot::drawLines()
{
    yScale_ = area_.height() / (scale_.max > scale_.min ? scale_.max - scale_.min : 1.0);
    const qint64 shift = grid_.first - drawnGrid_.first;
    const bool sameColors =
        std::equal(lines_.cbegin(), lines_.cend(), drawnLines_.cbegin(), drawnLines_.cend(),
                   [](const PlotLines &a, const PlotLines &b) { return a.color == b.color; });
    // Following the newest sample moves the grid by whole columns: what was drawn moves along
    // with it, pixel for pixel.
    if (drawnValid_ && image_.size() == size() && scale_ == drawnScale_ &&
        grid_.columnMs == drawnGrid_.columnMs && grid_.count == drawnGrid_.count && shift >= 0 &&
        shift < width() / 2 && sameColors) {
        if (shift > 0) {
            const qsizetype kept = (width() - shift) * qsizetype(sizeof(QRgb));
            for (int row = 0; row < image_.height(); ++row) {
                uchar *line = image_.scanLine(row);
                std::memmove(line, line + shift * qsizetype(sizeof(QRgb)), std::size_t(kept));
            }
        }
        const std::vector<char> changed = changedColumns();
        for (int first = 0; first < width();) {
            if (!changed[std::size_t(first)]) {
                ++first;
                continue;
            }
            int last = first;
            while (last + 1 < width() && changed[std::size_t(last + 1)])
                ++last;
            drawColumns(first, last);
            first = last + 1;
        }
    } else {
        if (image_.size() != size())
            image_ = QImage(size(), QImage::Format_RGB32);
        drawColumns(0, width() - 1);
    }
    drawnGrid_ = grid_;
    drawnScale_ = scale_;
    drawnLines_ = lines_;
    drawnEvents_ = events_;
    drawnValid_ = drawn_ = true;
}

namespace {
// Walks the points of a chart's lines in order.
class LineWalk
{
public:
    explicit LineWalk(const QList<QPolygonF> &lines) : lines_(lines) { skipEmpty(); }

    bool done() const { return line_ == lines_.size(); }
    const QPointF &point() const { return lines_[line_][index_]; }
    // A line starts or ends here (a lone sample, a square, does both).
    bool starts() const { return index_ == 0; }
    bool ends() const { return index_ + 1 == lines_[line_].size(); }
    const QPointF &previous() const { return lines_[line_][index_ - 1]; }
    const QPointF &next() const { return lines_[line_][index_ + 1]; }

    void advance()
    {
        if (++index_ == lines_[line_].size()) {
            ++line_;
            index_ = 0;
            skipEmpty();
        }
    }

    // The same point, starting and ending the same way; exactly, as both come from the same
    // numbers.
    bool sameAs(const LineWalk &other) const
    {
        const QPointF &a = point(), &b = other.point();
        return a.x() == b.x() && a.y() == b.y() && starts() == other.starts() &&
               ends() == other.ends();
    }

private:
    void skipEmpty()
    {
        while (line_ < lines_.size() && lines_[line_].isEmpty())
            ++line_;
    }

    const QList<QPolygonF> &lines_;
    qsizetype line_ = 0, index_ = 0;
};
} // namespace

std::vector<char> TrendPlot::changedColumns() const
{
    std::vector<char> changed(std::size_t(width()), 0);
    const auto mark = [&](int first, int last) {
        first = std::max(first, 0);
        last = std::min(last, width() - 1);
        for (int column = first; column <= last; ++column)
            changed[std::size_t(column)] = 1;
    };
    // What moved in from the right, and the margin on the left with the axis.
    const int shift = int(grid_.first - drawnGrid_.first);
    if (shift > 0) {
        mark(width() - shift, width() - 1);
        mark(0, area_.left());
    }
    // An event mark that is not in both.
    std::vector<qint64> events;
    std::set_symmetric_difference(drawnEvents_.cbegin(), drawnEvents_.cend(), events_.cbegin(),
                                  events_.cend(), std::back_inserter(events));
    for (const qint64 column : events) {
        const int x =
            area_.left() + int(std::clamp<qint64>(column - grid_.first, -width(), width()));
        mark(x - eventReach, x + eventReach);
    }
    // A point that is not in both, with the segments on either side of it, or its square.
    const auto markAround = [&](const LineWalk &at) {
        const int here = columnOf(at.point().x());
        int first = at.starts() ? here : columnOf(at.previous().x());
        int last = at.ends() ? here : columnOf(at.next().x());
        if (at.starts() && at.ends()) {
            first -= markerSize;
            last += markerSize;
        }
        mark(first, last);
    };
    for (qsizetype k = 0; k < lines_.size(); ++k) {
        LineWalk was(drawnLines_[k].lines), is(lines_[k].lines);
        while (!was.done() || !is.done()) {
            if (!was.done() && !is.done() && was.sameAs(is)) {
                was.advance();
                is.advance();
            } else if (is.done() || (!was.done() && was.point().x() < is.point().x())) {
                markAround(was);
                was.advance();
            } else if (was.done() || is.point().x() < was.point().x()) {
                markAround(is);
                is.advance();
            } else {
                markAround(was);
                markAround(is);
                was.advance();
                is.advance();
            }
        }
    }
    return changed;
}

void TrendPlot::drawColumns(int first, int last)
{
    for (int row = 0; row < image_.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image_.scanLine(row));
        std::fill(line + first, line + last + 1, background_);
    }
    const QRect columns(first, 0, last - first + 1, image_.height());
    const auto draw = [&](QPointF from, QPointF to, QRgb color) {
        const std::array<QPointF, 2> points{from, to};
        rasterizeLine(image_, points, color, columns);
    };
    // The plot area's pixels run from area_.left() to area_.right() across and from 0 to
    // area_.bottom() down; the axes lie along its left edge and just below it.
    const double left = area_.left() + 0.5, right = area_.left() + grid_.count - 0.5;
    const double top = 0.5, bottom = area_.bottom() + 1.5;
    for (const double level : scale_.levels) {
        const double y = std::floor(yOf(level)) + 0.5;
        draw({left, y}, {right, y}, gridColor_);
        draw({left - markerSize, y}, {left - 1, y}, axisColor_);
    }
    for (const auto &[tick, label] : labels_) {
        const double column = std::floor(grid_.position(double(tick)));
        if (column < 0 || column >= grid_.count)
            continue;
        const double x = area_.left() + column + 0.5;
        draw({x, top}, {x, bottom - 1}, gridColor_);
        draw({x, bottom}, {x, bottom + markerSize - 1}, axisColor_);
    }
    draw({left, top}, {left, bottom}, axisColor_);
    draw({left, bottom}, {right, bottom}, axisColor_);
    for (const qint64 column : events_) {
        const qint64 x = area_.left() + column - grid_.first;
        if (x + eventReach >= first && x - eventReach <= last)
            drawEvent(int(x), columns);
    }

    // The lines as far as the margins around the plot area, and in these columns only: the
    // points from the one before them to the one after.
    const QRect clip =
        columns & QRect(0, 0, area_.right() + 1 + markerSize, area_.bottom() + 1 + markerSize);
    QPolygonF mapped;
    for (const PlotLines &set : std::as_const(lines_)) {
        for (const QPolygonF &line : set.lines) {
            const auto before = [this](const QPointF &point, int column) {
                return columnOf(point.x()) < column;
            };
            const auto begin = std::lower_bound(line.cbegin(), line.cend(), first, before);
            const auto end = std::lower_bound(begin, line.cend(), last + 1, before);
            const qsizetype from = std::max<qsizetype>(begin - line.cbegin() - 1, 0);
            const qsizetype to = std::min<qsizetype>(end - line.cbegin() + 1, line.size());
            if (line.size() == 1) {
                rasterizeMarker(image_, QPointF(xOf(line[0].x()), yOf(line[0].y())), markerSize,
                                set.color.rgb(), clip);
                continue;
            }
            mapped.resize(to - from);
            for (qsizetype i = from; i < to; ++i)
                mapped[i - from] = QPointF(xOf(line[i].x()), yOf(line[i].y()));
            rasterizeLine(image_, {mapped.constData(), std::size_t(mapped.size())}, set.color.rgb(),
                          clip);
        }
    }
}

void TrendPlot::drawEvent(int x, const QRect &columns)
{
    const QRgb color = trendEventColor;
    const QRect clip = columns & QRect(area_.left(), 0, grid_.count, area_.bottom() + 1);
    const auto light = [&](int column, int row) {
        if (clip.contains(column, row))
            reinterpret_cast<QRgb *>(image_.scanLine(row))[column] = color;
    };
    // One pixel in three down the plot, so that the lines over it stay clear; the triangle at
    // the top points at it.
    for (int row = 0; row <= area_.bottom(); row += 3)
        light(x, row);
    for (int row = 0; row <= eventReach; ++row)
        for (int column = x - (eventReach - row); column <= x + (eventReach - row); ++column)
            light(column, row);
}

void TrendPlot::paintEvent(QPaintEvent *)
{
    if (area_.isEmpty())
        return;
    if (!drawn_)
        drawLines();
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    // The labels that fit across, centred on their ticks; drawn here rather than into the
    // image, so that they stay sharp at any scale factor.
    painter.setFont(labelFont_);
    painter.setPen(labelColor_);
    for (const auto &[tick, label] : labels_) {
        const double x = area_.left() + std::floor(grid_.position(double(tick))) + 0.5;
        const double labelLeft = x - label.size().width() / 2;
        if (labelLeft >= 0 && labelLeft + label.size().width() <= width())
            painter.drawStaticText(QPointF(labelLeft, area_.bottom() + 1 + markerSize), label);
    }
}
