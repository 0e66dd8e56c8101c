// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendchartview.h"

#include "trendlines.h"
#include "trendplot.h"
#include "trendscale.h"

#include <QCategoryAxis>
#include <QDateTime>
#include <QGraphicsLayout>
#include <QHelpEvent>
#include <QLineSeries>
#include <QMouseEvent>
#include <QToolTip>
#include <QValueAxis>
#include <QWheelEvent>

#include <limits>

namespace {
constexpr double wheelZoomIn = 0.8;
// An on/off line steps between these heights inside its lane.
constexpr double laneOff = 0.2, laneOn = 0.8;
constexpr qint64 dayMs = 24LL * 3600 * 1000;
// The plot area's distance from the chart's edges, the same in every chart so that their time
// axes line up; the left one holds the widest counter label.
constexpr QMarginsF plotInsets(80, 24, 36, 28);
// A tool tip tells of the events this many pixel columns to either side of the pointer, and
// of at most this many of them.
constexpr qint64 eventTipReach = 3;
constexpr qsizetype eventTipLines = 10;

QString timeFormat(qint64 width)
{
    return width > dayMs / 2 ? QStringLiteral("MM/dd HH:mm") : QStringLiteral("HH:mm:ss");
}
} // namespace

TrendChartView::TrendChartView(const QString &title, const QStringList &laneNames, QWidget *parent)
    : QChartView(new QChart, parent) // setChart would leave a default chart behind
{
    QChart *chart = this->chart();
    chart->setTitle(title);
    chart->setTitleFont(font());
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 0, 4, 0));

    QAbstractAxis *leftAxis;
    if (laneNames.isEmpty()) {
        valueAxis_ = new QValueAxis;
        valueAxis_->setLabelFormat(QStringLiteral("%d"));
        valueAxis_->setRange(shownRange_.min, shownRange_.max);
        valueAxis_->setTickCount(shownRange_.ticks);
        leftAxis = valueAxis_;
    } else {
        laneAxis_ = new QCategoryAxis;
        laneAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        for (int lane = 0; lane < laneNames.size(); ++lane)
            laneAxis_->append(laneNames[lane], lane + 1);
        laneAxis_->setRange(0, laneNames.size());
        leftAxis = laneAxis_;
    }
    leftAxis->setLabelsFont(font());
    chart->addAxis(leftAxis, Qt::AlignLeft);
    // The plot draws the axis line, tick marks and grid, in the axis's own pens.
    leftAxis->setLineVisible(false);
    leftAxis->setGridLineVisible(false);
    // Qt Charts lays an axis out again after a range change only when a series is attached to
    // it; this empty series is that series. The lines themselves are the plot's.
    auto *anchor = new QLineSeries;
    chart->addSeries(anchor);
    anchor->attachAxis(leftAxis);

    setFocusPolicy(Qt::ClickFocus);
    setMinimumHeight(laneNames.isEmpty() ? 120 : 60 + 22 * int(laneNames.size()));
    plot_ = new TrendPlot(this, *leftAxis);
    connect(chart, &QChart::plotAreaChanged, this, [this] { plot_->plotAreaChanged(); });
}

void TrendChartView::addSeries(const TrendSeries &series)
{
    series_.push_back(series);
}

void TrendChartView::setSeriesVisible(int channel, bool visible)
{
    for (TrendSeries &series : series_)
        if (series.channel == channel)
            series.visible = visible;
}

void TrendChartView::setEventsVisible(bool visible)
{
    eventsVisible_ = visible;
}

void TrendChartView::redraw(const TrendBuffer &buffer, const TrendSpan &span)
{
    const TrendGrid grid =
        TrendGrid::spanning(span.from, span.to, std::max(1, int(chart()->plotArea().width())));
    buffer_ = &buffer;
    grid_ = grid;
    eventColumns_.clear();
    if (eventsVisible_)
        forEachEvent(grid.first, grid.last(), [this](const TrendEvent &, qint64 column) {
            if (eventColumns_.empty() || eventColumns_.back() != column)
                eventColumns_.push_back(column);
        });
    std::vector<int> channels;
    std::vector<const TrendSeries *> shown;
    for (const TrendSeries &series : series_)
        if (series.visible) {
            channels.push_back(series.channel);
            shown.push_back(&series);
        }
    if (channels != columns_.channels())
        columns_ = TrendColumns(channels);
    columns_.update(buffer, grid);
    std::vector<QList<QPolygonF>> lines = columns_.lines();

    QList<PlotLines> sets;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const TrendSeries &series = *shown[k];
        if (series.lane >= 0) {
            for (QPolygonF &line : lines[k]) {
                for (QPointF &point : line)
                    point.setY(series.lane + (point.y() != 0 ? laneOn : laneOff));
                line = toSteps(line);
            }
        } else {
            for (const QPolygonF &line : std::as_const(lines[k]))
                for (const QPointF &point : line) {
                    // Only what lies in the columns shown sets the scale.
                    if (point.x() < grid.start() || point.x() >= grid.end())
                        continue;
                    low = std::min(low, point.y());
                    high = std::max(high, point.y());
                }
        }
        sets.append({series.color, std::move(lines[k])});
    }

    PlotScale scale;
    if (laneAxis_) {
        scale = {laneAxis_->min(), laneAxis_->max(), {}};
        for (int lane = 0; lane <= int(laneAxis_->count()); ++lane)
            scale.levels.push_back(lane);
    } else {
        const AxisRange range = low <= high ? fittedRange(low, high) : AxisRange{};
        // Each range change lays the axis out again; skip it when nothing moved.
        if (!(range == shownRange_)) {
            shownRange_ = range;
            valueAxis_->setRange(range.min, range.max);
            valueAxis_->setTickCount(range.ticks);
        }
        scale = {range.min, range.max, {}};
        for (int tick = 0; tick < range.ticks; ++tick)
            scale.levels.push_back(range.min + (range.max - range.min) * tick / (range.ticks - 1));
    }
    plot_->setLines(grid, scale, timeFormat(span.width()), sets, eventColumns_);
}

QString TrendChartView::eventsAt(const QPointF &position) const
{
    if (!buffer_ || eventColumns_.empty())
        return {};
    const qint64 column = grid_.first + qint64(std::floor(plotFraction(position) * grid_.count));
    QStringList lines;
    qsizetype more = 0;
    forEachEvent(std::max(column - eventTipReach, grid_.first),
                 std::min(column + eventTipReach, grid_.last()),
                 [&](const TrendEvent &event, qint64) {
                     if (lines.size() == eventTipLines) {
                         ++more;
                         return;
                     }
                     lines.append(QDateTime::fromMSecsSinceEpoch(event.msecs)
                                      .toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz  ")) +
                                  event.text);
                 });
    if (more > 0)
        lines.append(QStringLiteral("ほか %1 件").arg(more));
    return lines.join(u'\n');
}

const std::vector<TrendSeries> &TrendChartView::series() const
{
    return series_;
}

QString TrendChartView::title() const
{
    return chart()->title();
}

void TrendChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    chart()->setPlotArea(QRectF(QPointF(0, 0), chart()->size()) - plotInsets);
    // A fixed plot area takes effect at the next layout only.
    chart()->layout()->invalidate();
}

void TrendChartView::forEachEvent(
    qint64 first, qint64 last, const std::function<void(const TrendEvent &, qint64)> &visit) const
{
    const TrendRing<TrendEvent> &events = buffer_->events();
    // From just before the first column's start, so that the column decides, as for the lines.
    for (qsizetype i = events.lowerBound(qint64(std::floor(double(first) * grid_.columnMs)) - 1);
         i < events.size(); ++i) {
        const qint64 column = grid_.columnOf(events.at(i).msecs);
        if (column > last)
            break;
        if (column >= first)
            visit(events.at(i), column);
    }
}

bool TrendChartView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = eventsAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QChartView::viewportEvent(event);
}

double TrendChartView::plotFraction(const QPointF &position) const
{
    const QRectF area = chart()->plotArea();
    const QPointF inChart = chart()->mapFromScene(mapToScene(position.toPoint()));
    return area.width() > 0 ? (inChart.x() - area.left()) / area.width() : 0.5;
}

void TrendChartView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0) {
        event->ignore();
        return;
    }
    emit zoomRequested(std::pow(wheelZoomIn, steps), plotFraction(event->position()));
    event->accept();
}

void TrendChartView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        dragX_ = plotFraction(event->position());
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TrendChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragX_) {
        QChartView::mouseMoveEvent(event);
        return;
    }
    const double x = plotFraction(event->position());
    // Dragging to the right shows earlier times.
    emit panRequested(*dragX_ - x);
    dragX_ = x;
    event->accept();
}

void TrendChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragX_ && event->button() == Qt::LeftButton) {
        dragX_.reset();
        unsetCursor();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void TrendChartView::keyPressEvent(QKeyEvent *event)
{
    // The keys belong to the trend window, not to the chart's scene.
    event->ignore();
}
