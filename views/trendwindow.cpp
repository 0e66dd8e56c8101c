// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendwindow.h"

#include "csvrow.h"
#include "datalog.h"
#include "failure.h"
#include "failurenumbers.h"
#include "fonts.h"
#include "savedialog.h"
#include "screenfit.h"
#include "trendbuffer.h"
#include "trendchartview.h"
#include "trendcolors.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The minus key zooms by the reciprocal, 1 / 0.5 = 2, so a step in and a step out cancel unless a
// width limit cuts in. A pan of 0.1 moves a 10 minute span by one minute.
constexpr double keyZoomIn = 0.5, keyPan = 0.1;

// One block of check boxes in the list, and the chart its series are drawn in. Contact inputs and
// relays are two blocks but share one chart.
struct SeriesGroup
{
    // UTF-8 bytes, decoded with fromUtf8; reading them as Latin-1, as is done for the channel
    // names, would garble the Japanese text.
    const char *caption;
    ChannelGroup channels;
    std::size_t chart; // which of the three charts
};

// The size the window asks for; a smaller screen gets less (screenfit.h).
constexpr QSize wantedSize(980, 760);
// The legend beside each chart in a saved image: a colour swatch and the series' name a line.
constexpr int legendSwatch = 12, legendPadding = 8;

const QString eventsName = QStringLiteral("イベント");
const QString hintText = QStringLiteral("ホイール: 拡大・縮小　ドラッグ: 移動　＋／－: 拡大・縮小"
                                        "　←／→: 移動");
// Kept apart from hintText because a window over its own history ignores End and Space and shows
// hintText alone.
const QString liveHintText = QStringLiteral("　End: 最新に追従　Space: 一時停止");

QLabel *groupCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(groupCaptionFont());
    return label;
}

QIcon colorIcon(const QColor &color)
{
    QPixmap square(12, 12);
    square.fill(color);
    return QIcon(square);
}

// In local time and to the second; the milliseconds of the span do not show.
QString timeText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString rangeText(const TrendSpan &span)
{
    return timeText(span.from) + QStringLiteral(" ～ ") + timeText(span.to);
}

// Room for any range text on one line, with every digit the widest one.
QSize rangeTextSize(const QFontMetrics &metrics)
{
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    // The default span gives a text of the usual layout. Only the digits differ between ranges, so
    // putting the widest digit in each place gives a width that other dates and times do not
    // exceed.
    QString text = rangeText({});
    for (QChar &c : text)
        if (c.isDigit())
            c = widest;
    return {metrics.horizontalAdvance(text) + 2, metrics.height()};
}
} // namespace

// buffer is only referenced, so it must outlive the window. The buttons and charts are connected
// at the end, once all the widgets and the timer exist, because their slots lead to redrawNow,
// which uses them.
TrendWindow::TrendWindow(const TrendBuffer &buffer, SaveFolder &saveFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), buffer_(buffer), saveFolder_(saveFolder)
{
    setObjectName(QStringLiteral("frmTrend"));
    setWindowTitle(QStringLiteral("トレンド"));

    QStringList laneNames; // bottom lane first: relays 4..1, then contact inputs 6..1
    for (int i = Channels::relay.count - 1; i >= 0; --i)
        laneNames.append(QLatin1String(channelNames[Channels::relay.first + i]));
    for (int i = Channels::di.count - 1; i >= 0; --i)
        laneNames.append(QLatin1String(channelNames[Channels::di.first + i]));

    // Everything in a scroll area, so the window fits a small screen at a large scale factor.
    auto *content = new QWidget;
    chartArea_ = new QWidget(content);
    chartArea_->setObjectName(QStringLiteral("charts"));
    // The order counts: SeriesGroup::chart and the stretch factors below are indexes into this
    // array.
    charts_ = {new TrendChartView(QStringLiteral("アナログ入力"), {}, chartArea_),
               new TrendChartView(QStringLiteral("カウンタ入力"), {}, chartArea_),
               new TrendChartView(QStringLiteral("接点入力・リレー出力"), laneNames, chartArea_)};
    chartArea_->setMinimumWidth(320);
    auto *chartsLayout = new QVBoxLayout(chartArea_);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->setSpacing(2);
    // Of eight parts of the height, the counters get two and the other two charts three each.
    const std::array<int, 3> stretch{3, 2, 3};
    for (std::size_t i = 0; i < charts_.size(); ++i)
        chartsLayout->addWidget(charts_[i], stretch[i]);

    // One check box per series, grouped by kind, each with its line's colour; the list scrolls
    // where the window is too low for it.
    auto *seriesBox = new QWidget;
    auto *seriesLayout = new QVBoxLayout(seriesBox);
    seriesLayout->setContentsMargins(0, 0, 0, 0);
    seriesLayout->setSpacing(2);
    const std::array<SeriesGroup, 4> groups{{{"<アナログ入力>", Channels::ain, 0},
                                             {"<カウンタ入力>", Channels::cnt, 1},
                                             {"<接点入力>", Channels::di, 2},
                                             {"<リレー出力>", Channels::relay, 2}}};
    for (const SeriesGroup &group : groups) {
        seriesLayout->addWidget(groupCaption(QString::fromUtf8(group.caption), seriesBox));
        for (int i = 0; i < group.channels.count; ++i) {
            const int channel = group.channels.first + i;
            TrendChartView *chart = charts_[group.chart];
            // Each chart takes the colours in their order, so none repeats within it.
            TrendSeries series{channel, trendColor(chart->series().size())};
            // The lane must be the index of the channel's name in laneNames, which runs from the
            // bottom up. With 4 relays and 6 contact inputs, the first contact input gets 4 + 6 -
            // 1 - 0 = 9 and the last 4; the first relay gets 3 and the last 0.
            if (group.channels.first == Channels::di.first)
                series.lane = Channels::relay.count + Channels::di.count - 1 - i;
            else if (group.channels.first == Channels::relay.first)
                series.lane = Channels::relay.count - 1 - i;
            chart->addSeries(series);
            auto *box = new QCheckBox(QLatin1String(channelNames[channel]), seriesBox);
            box->setObjectName(QStringLiteral("chkSeries(%1)").arg(channelNames[channel]));
            box->setIcon(colorIcon(series.color));
            // Set before the connection below is made: the slot runs redrawNow, and lblRange_ and
            // redrawTimer_ do not exist yet.
            box->setChecked(true);
            // Without focus, here and on the buttons below, a click leaves the keyboard to the
            // window. Otherwise Space would toggle the box last clicked instead of pausing.
            box->setFocusPolicy(Qt::NoFocus);
            connect(box, &QCheckBox::toggled, this, [this, chart, channel](bool on) {
                chart->setSeriesVisible(channel, on);
                redrawNow();
            });
            seriesLayout->addWidget(box);
        }
    }
    seriesLayout->addWidget(groupCaption(u'<' + eventsName + u'>', seriesBox));
    auto *events = new QCheckBox(eventsName, seriesBox);
    events->setObjectName(QStringLiteral("chkEvents"));
    events->setIcon(colorIcon(QColor(trendEventColor)));
    events->setChecked(true);
    events->setFocusPolicy(Qt::NoFocus);
    connect(events, &QCheckBox::toggled, this, [this](bool on) {
        for (TrendChartView *chart : charts_)
            chart->setEventsVisible(on);
        redrawNow();
    });
    seriesLayout->addWidget(events);
    seriesLayout->addStretch(1);
    auto *seriesScroll = new QScrollArea(content);
    seriesScroll->setWidget(seriesBox);
    seriesScroll->setWidgetResizable(true);
    seriesScroll->setFrameShape(QFrame::NoFrame);
    seriesScroll->setFocusPolicy(Qt::NoFocus);
    seriesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list cannot scroll sideways, so it has to be wide enough for its longest row. The size
    // hint is right only now that all the boxes are in the layout.
    seriesScroll->setMinimumWidth(seriesBox->sizeHint().width() + 20);

    auto button = [content](const char *name, const QString &text, bool checkable) {
        auto *b = new QPushButton(text, content);
        b->setObjectName(QLatin1String(name));
        b->setCheckable(checkable);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cmdFollow_ = button("cmdFollow", QStringLiteral("最新に追従(&F)"), true);
    cmdFollow_->setChecked(true);
    cmdPause_ = button("cmdPause", QStringLiteral("一時停止(&P)"), true);
    QPushButton *cmdAll = button("cmdAll", QStringLiteral("全体(&A)"), false);
    QPushButton *cmdCsv = button("cmdSaveCsv", QStringLiteral("CSV保存(&C)..."), false);
    QPushButton *cmdPng = button("cmdSavePng", QStringLiteral("画像保存(&I)..."), false);
    QPushButton *cmdOpenLog = button("cmdOpenLog", QStringLiteral("記録を開く(&O)..."), false);
    lblRange_ = new QLabel(content);
    lblRange_->setObjectName(QStringLiteral("lblRange"));
    lblRange_->setTextFormat(Qt::PlainText);
    // A new text with every redraw while following: of one fixed size, the label does not lay
    // the window out again each time.
    lblRange_->setFixedSize(rangeTextSize(lblRange_->fontMetrics()));

    lblNote_ = new QLabel(content);
    lblNote_->setObjectName(QStringLiteral("lblNote"));
    lblNote_->setTextFormat(Qt::PlainText);
    lblNote_->setWordWrap(true);
    lblNote_->hide();
    hint_ = new QLabel(hintText + liveHintText, content);
    hint_->setTextFormat(Qt::PlainText);
    hint_->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdFollow_, cmdPause_, cmdAll, cmdCsv, cmdPng, cmdOpenLog})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // Under the buttons, so that they fit a narrow window: the note (of a log) and the range.
    auto *facts = new QHBoxLayout;
    facts->addWidget(lblNote_, 1);
    // While the note is hidden, this spacer takes the free width and keeps the range at the right.
    // Once the note shows, its stretch of 1 takes that width instead.
    facts->addStretch(0);
    facts->addWidget(lblRange_);

    auto *layout = new QGridLayout(content);
    layout->addLayout(buttons, 0, 0, 1, 2);
    layout->addLayout(facts, 1, 0, 1, 2);
    layout->addWidget(seriesScroll, 2, 0);
    layout->addWidget(chartArea_, 2, 1);
    layout->addWidget(hint_, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(content);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    // The window's keys are the window's, not the scroll area's.
    scroll_->installEventFilter(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    fitToScreen(this, wantedSize);

    // With an interval of 0 the timer fires when control is back in the event loop, so a burst of
    // new entries and layout changes ends in one redraw.
    redrawTimer_ = new QTimer(this);
    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(0);
    connect(redrawTimer_, &QTimer::timeout, this, &TrendWindow::redrawNow);

    for (TrendChartView *chart : charts_) {
        connect(chart, &TrendChartView::zoomRequested, this, &TrendWindow::zoom);
        connect(chart, &TrendChartView::panRequested, this, &TrendWindow::pan);
        // Deferred, because one resize can change the plot areas of several charts in turn.
        connect(chart->chart(), &QChart::plotAreaChanged, this, &TrendWindow::scheduleRedraw);
    }
    // toggled rather than clicked, so that setChecked, called from pan and for the End key, runs
    // follow too.
    connect(cmdFollow_, &QPushButton::toggled, this, &TrendWindow::follow);
    // The buffer goes on filling during a pause; on resuming, this redraw catches up without
    // waiting for the next entry.
    connect(cmdPause_, &QPushButton::toggled, this, &TrendWindow::scheduleRedraw);
    connect(cmdAll, &QPushButton::clicked, this, &TrendWindow::showWhole);
    connect(cmdCsv, &QPushButton::clicked, this, &TrendWindow::chooseCsvFile);
    connect(cmdPng, &QPushButton::clicked, this, &TrendWindow::choosePngFile);
    connect(cmdOpenLog, &QPushButton::clicked, this, &TrendWindow::openLogRequested);
}

// The delegated constructor binds buffer_ to the object history points to. Moving the pointer into
// owned_ does not move that object, so the reference stays good. history must not be null, as it
// is dereferenced first.
TrendWindow::TrendWindow(std::unique_ptr<const TrendBuffer> history, const QString &title,
                         const QString &note, SaveFolder &saveFolder, QWidget *parent)
    : TrendWindow(*history, saveFolder, parent)
{
    owned_ = std::move(history);
    setWindowTitle(title);
    // With following off, redrawNow leaves span_ alone, so the span that showWhole sets below
    // stays as it is.
    cmdFollow_->setChecked(false);
    cmdFollow_->hide();
    cmdPause_->hide();
    hint_->setText(hintText);
    lblNote_->setText(note);
    lblNote_->show();
    showWhole();
}

TrendWindow::~TrendWindow() = default;

// The button's check state is the only record of following, as cmdPause_'s is of pausing, so there
// is no second flag to keep in step.
bool TrendWindow::isFollowing() const
{
    return cmdFollow_->isChecked();
}

bool TrendWindow::isPaused() const
{
    return cmdPause_->isChecked();
}

void TrendWindow::bufferChanged()
{
    if (!isPaused())
        scheduleRedraw();
}

// Requests for a hidden window are dropped, as showEvent redraws when it appears. A timer already
// running is not started again, so requests that keep coming cannot put the redraw off.
void TrendWindow::scheduleRedraw()
{
    if (isVisible() && !redrawTimer_->isActive())
        redrawTimer_->start();
}

// Brings span_ up to date if following and not paused, then draws all the charts with it. Stopping
// the timer drops a waiting request, which this redraw serves as well.
void TrendWindow::redrawNow()
{
    redrawTimer_->stop();
    if (isFollowing() && !isPaused()) {
        // Without samples the span ends at the current time. While fitted_ is set, 3 seconds of
        // data give a 10 second span, 4 minutes give 4 minutes and an hour gives the last 10
        // minutes. Otherwise the width stays and only the position changes.
        const qint64 newest =
            buffer_.isEmpty() ? QDateTime::currentMSecsSinceEpoch() : buffer_.newest().msecs;
        // Until the operator zooms, the span is the data's own, up to the initial width.
        if (fitted_ && !buffer_.isEmpty())
            span_ = TrendSpan{newest - std::clamp(newest - buffer_.at(0).msecs, TrendSpan::shortest,
                                                  TrendSpan::initial),
                              newest};
        else
            span_ = span_.endingAt(newest);
    }
    for (TrendChartView *chart : charts_)
        chart->redraw(buffer_, span_);
    lblRange_->setText(rangeText(span_));
}

// With samples from 100 s to 200 s and events from 50 s to 230 s, the result is 100 s to 230 s. A
// single entry gives a span of width 0, so a caller that draws it has to widen it first.
std::optional<TrendSpan> TrendWindow::wholeSpan() const
{
    const TrendRing<TrendEvent> &events = buffer_.events();
    if (buffer_.isEmpty() && events.isEmpty())
        return std::nullopt;
    if (events.isEmpty())
        return TrendSpan{buffer_.at(0).msecs, buffer_.newest().msecs};
    if (buffer_.isEmpty())
        return TrendSpan{events.at(0).msecs, events.newest().msecs};
    // The events kept may go back further than the samples; those show when panned to.
    return TrendSpan{buffer_.at(0).msecs, std::max(buffer_.newest().msecs, events.newest().msecs)};
}

void TrendWindow::showWhole()
{
    const std::optional<TrendSpan> whole = wholeSpan();
    if (!whole)
        return;
    // Otherwise redrawNow, while following, would replace the span with the fitted one of at most
    // 10 minutes.
    fitted_ = false;
    // A factor of 1 changes nothing but applies the width limits, with the right edge held. A
    // single entry becomes the 10 seconds up to it, and a history of three days is cut to its last
    // two.
    span_ = whole->zoomed(1.0, 1.0);
    redrawNow();
}

// The span is taken as given; the width limits of zoomed are not applied here.
void TrendWindow::setSpan(const TrendSpan &span)
{
    fitted_ = false;
    span_ = span;
    redrawNow();
}

void TrendWindow::zoom(double factor, double anchor)
{
    fitted_ = false;
    // While following, redrawNow puts the right edge back at the newest sample, so zooming around
    // the pointer would not hold. Paused, the span stands still and the given anchor counts even
    // with the follow button on.
    span_ = span_.zoomed(factor, isFollowing() && !isPaused() ? 1.0 : anchor);
    redrawNow();
}

// Following has to end first, or redrawNow would pull the span back to the newest sample. fitted_
// is left alone: after a pan without any zoom, following again returns to the data's own span.
void TrendWindow::pan(double fraction)
{
    cmdFollow_->setChecked(false);
    span_ = span_.panned(fraction);
    redrawNow();
}

// A pause would keep redrawNow from moving the span, so turning following on ends it. Turning
// following off leaves the span where it stands.
void TrendWindow::follow(bool on)
{
    if (on)
        cmdPause_->setChecked(false);
    redrawNow();
}

// Hands the scroll area's key presses to the window's handler first. Returning true for an
// accepted key keeps the scroll area from scrolling with it; a key the window does not use goes on
// to the scroll area.
bool TrendWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scroll_ && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return event->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

void TrendWindow::keyPressEvent(QKeyEvent *event)
{
    // Nothing to follow or pause in a window of its own history.
    if (isReadOnly() && (event->key() == Qt::Key_End || event->key() == Qt::Key_Space)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Plus:
    // On keyboards where + is Shift and =, this lets the key zoom without Shift.
    case Qt::Key_Equal:
        zoom(keyZoomIn, 0.5);
        break;
    case Qt::Key_Minus:
        zoom(1 / keyZoomIn, 0.5);
        break;
    case Qt::Key_Left:
        pan(-keyPan);
        break;
    case Qt::Key_Right:
        pan(keyPan);
        break;
    case Qt::Key_End:
        cmdFollow_->setChecked(true);
        break;
    case Qt::Key_Space:
        cmdPause_->toggle();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Reached only by the keys handled above; eventFilter reads this flag to decide whether the
    // scroll area still gets the key.
    event->accept();
}

// Catches up with what scheduleRedraw dropped while the window was hidden.
void TrendWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    redrawNow();
}

// QSaveFile writes to a temporary file and replaces path only in commit, so a failure leaves an
// existing file as it was. The writes are not checked one by one: after a failed write, commit
// returns false.
void TrendWindow::saveCsv(const QString &path) const
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(csvHeader());
        ChannelSample sample;
        // The loop ends at the first entry later than the span, which relies on the entries being
        // in time order. An entry exactly at span_.to is still written.
        for (qsizetype i = buffer_.lowerBound(span_.from);
             i < buffer_.size() && buffer_.at(i).msecs <= span_.to; ++i) {
            const TrendEntry &entry = buffer_.at(i);
            // A gap is an entry in the buffer but not a sample, so it gets no row.
            if (entry.gap)
                continue;
            sample.time = QDateTime::fromMSecsSinceEpoch(entry.msecs);
            sample.values = entry.values;
            file.write(csvSampleRow(sample));
        }
        if (file.commit())
            return;
    }
    // Reached when either open or commit failed; errorString gives the reason for both.
    throw Failure(QStringLiteral("ファイル %1 に保存できません: %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString()),
                  FailureNumber::AccessError);
}

// Redraws first, so that the charts and the range in the heading agree even if a redraw was still
// waiting or the window is hidden.
QPixmap TrendWindow::image()
{
    redrawNow();
    const QPixmap charts = chartArea_->grab();
    const QFontMetrics metrics(font());
    const QString heading = windowTitle() + QStringLiteral("   ") + lblRange_->text();
    const int headingHeight = metrics.height() + 2 * legendPadding;
    const int lineHeight = std::max(metrics.height(), legendSwatch) + 4;
    // Measured over all the series, hidden ones included, so the width of the image does not
    // depend on the check boxes.
    int legendWidth = metrics.horizontalAdvance(eventsName);
    for (const TrendChartView *chart : charts_)
        for (const TrendSeries &series : chart->series())
            legendWidth = std::max(legendWidth, metrics.horizontalAdvance(QLatin1String(
                                                    channelNames[std::size_t(series.channel)])));
    // The three paddings go before the swatch, between swatch and name, and after the name: 12 + 3
    // * 8 = 36 pixels on top of the widest name.
    legendWidth += legendSwatch + 3 * legendPadding;

    const qreal ratio = charts.devicePixelRatio();
    const QSize size(chartArea_->width() + legendWidth, headingHeight + chartArea_->height());
    // Sizes here are logical, the pixmap's own are device pixels: at a ratio of 2, a logical width
    // of 900 needs 1800. With the ratio set on the image before painting, all the drawing below
    // can use logical coordinates.
    QPixmap image(size * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(legendPadding, 0, size.width() - legendPadding, headingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, heading);
    painter.drawPixmap(0, headingHeight, charts);
    // Beside each chart, its shown series and its events, from the chart's top.
    for (const TrendChartView *chart : charts_) {
        // geometry() is relative to chartArea_, whose picture starts below the heading, hence the
        // added headingHeight.
        int y = headingHeight + chart->geometry().top() + legendPadding;
        // Draws one legend line and moves y down by a line. Hidden series never get here, so they
        // leave no empty line.
        const auto entry = [&](const QColor &color, const QString &name) {
            const int x = chartArea_->width() + legendPadding;
            painter.fillRect(
                QRect(x, y + (lineHeight - legendSwatch) / 2, legendSwatch, legendSwatch), color);
            painter.drawText(QRect(x + legendSwatch + legendPadding, y, legendWidth, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, name);
            y += lineHeight;
        };
        for (const TrendSeries &series : chart->series())
            if (series.visible)
                entry(series.color, QLatin1String(channelNames[std::size_t(series.channel)]));
        if (chart->showsEvents())
            entry(QColor(trendEventColor), eventsName);
    }
    return image;
}

// Not const, unlike saveCsv, because image redraws the window. QPixmap::save reports only success
// or failure, so the message carries no reason.
void TrendWindow::savePng(const QString &path)
{
    if (!image().save(path, "PNG"))
        throw Failure(
            QStringLiteral("ファイル %1 に保存できません").arg(QDir::toNativeSeparators(path)),
            FailureNumber::AccessError);
}

// The range is read when the file is chosen, not when the button is pressed: if the window went on
// following meanwhile, the later range is saved.
void TrendWindow::chooseCsvFile()
{
    openSaveDialogAndWarn(this, saveFolder_, QStringLiteral("CSV保存"),
                          QStringLiteral("CSV (*.csv)"), QStringLiteral("trend"),
                          [this](const QString &path) { saveCsv(path); });
}

void TrendWindow::choosePngFile()
{
    openSaveDialogAndWarn(this, saveFolder_, QStringLiteral("画像保存"),
                          QStringLiteral("PNG (*.png)"), QStringLiteral("trend"),
                          [this](const QString &path) { savePng(path); });
}
