// SPDX-License-Identifier: GPL-3.0-or-later
#include "views.h"

#include "failure.h"
#include "fonts.h"
#include "logopener.h"
#include "savedialog.h"
#include "trafficline.h"
#include "trafficwindow.h"
#include "trendwindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

// Takes in samples, gaps, events and exchanges and keeps them in memory, whether or not a window
// is open to show them. Samples, gaps and events go into the trend history first, then an open
// trend window is told, and last the data log gets them. Exchanges go to the traffic history and
// this logging category instead. The windows are made on first use and held by guarded pointers.
// Starting, stopping and failing of the log end in showLogState, which sets the menu item from the
// log's path.
Q_LOGGING_CATEGORY(lcTraffic, "zd6152.traffic", QtWarningMsg)

namespace {
// The main window's Help menu, by its object name: 表示 goes before it.
const QString helpMenuName = QStringLiteral("mnuHelp");
const QString logItemText = QStringLiteral("記録(&L)...");

// Looks for the object name, as the title can change with the wording. It returns the menu's
// action because insertMenu needs that as its position, or nullptr, and then the constructor
// appends 表示 at the end.
QAction *findMenu(QMenuBar *menuBar, const QString &name)
{
    for (QAction *action : menuBar->actions())
        if (action->menu() && action->menu()->objectName() == name)
            return action;
    return nullptr;
}

// show alone does nothing for a window that is already open behind others; raise and
// activateWindow bring it to the front.
void bringUp(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

Views::Views(QMainWindow *mainWindow, QMenuBar *menuBar)
    : QObject(mainWindow), mainWindow_(mainWindow)
{
    qRegisterMetaType<ChannelSample>();
    qRegisterMetaType<Exchange>();
    registerFontSubstitutions();

    logOpener_ = new LogOpener(mainWindow_, saveFolder_, this);

    mnuView_ = new QMenu(QStringLiteral("表示(&V)"), menuBar);
    mnuView_->setObjectName(QStringLiteral("mnuView"));
    mnuView_->setToolTipsVisible(true);
    if (QAction *help = findMenu(menuBar, helpMenuName))
        menuBar->insertMenu(help, mnuView_);
    else
        menuBar->addMenu(mnuView_);

    mnuViewTrend_ = mnuView_->addAction(QStringLiteral("トレンド(&T)..."));
    mnuViewTrend_->setObjectName(QStringLiteral("mnuViewTrend"));
    mnuViewTraffic_ = mnuView_->addAction(QStringLiteral("通信ログ(&C)..."));
    mnuViewTraffic_->setObjectName(QStringLiteral("mnuViewTraffic"));
    mnuViewLog_ = mnuView_->addAction(logItemText);
    mnuViewLog_->setObjectName(QStringLiteral("mnuViewLog"));
    mnuViewLog_->setCheckable(true);

    connect(mnuViewTrend_, &QAction::triggered, this, &Views::showTrend);
    connect(mnuViewTraffic_, &QAction::triggered, this, &Views::showTraffic);
    // triggered comes only from the operator, whereas toggled would also fire when showLogState
    // sets the check mark, and so start or stop the log again.
    connect(mnuViewLog_, &QAction::triggered, this, &Views::mnuViewLog_Click);
    connect(&log_, &DataLog::stopped, this,
            [this](const Failure &failure) { logStopped(errorLine(failure)); });
    connect(&log_, &DataLog::noticed, this, &Views::tell);
    connect(&log_, &DataLog::pathChanged, this, &Views::showLogState);
}

Views::~Views() = default;

TrendWindow *Views::trendWindow() const
{
    return trendWindow_;
}

TrafficWindow *Views::trafficWindow() const
{
    return trafficWindow_;
}

// Only stored here; addSample passes it on with each sample, so a new period must be set before
// the samples it applies to.
void Views::setPollingPeriod(int periodMs)
{
    pollingPeriodMs_ = periodMs;
}

void Views::addSample(const ChannelSample &sample)
{
    trend_.addSample(sample, pollingPeriodMs_);
    if (trendWindow_)
        trendWindow_->bufferChanged();
    log_.writeSample(sample);
}

// The trend keeps just the time of the gap; the number and the text go to the log alone.
void Views::addGap(const QDateTime &time, qint32 number, const QString &description)
{
    trend_.addGap(time);
    if (trendWindow_)
        trendWindow_->bufferChanged();
    log_.writeGap(time, number, description);
}

void Views::addEvent(const QDateTime &time, const QString &text)
{
    trend_.addEvent(time, text);
    if (trendWindow_)
        trendWindow_->bufferChanged();
    log_.writeEvent(time, text);
}

void Views::addExchange(const Exchange &exchange)
{
    traffic_.add(exchange);
    // The macro evaluates what follows only if the category is on, so no line is built otherwise.
    qCInfo(lcTraffic).noquote() << trafficLine(exchange);
}

bool Views::startLog(const QString &path)
{
    try {
        log_.open(path);
    } catch (const Failure &failure) {
        logStopped(errorLine(failure));
        return false;
    }
    // Forgotten only once the log is open, so that a later ordinary stop does not show an old
    // failure in the tool tip.
    lastLogFailure_.clear();
    showLogState();
    return true;
}

void Views::stopLog()
{
    log_.close();
    showLogState();
}

void Views::showTrend()
{
    if (!trendWindow_) {
        trendWindow_ = new TrendWindow(trend_, saveFolder_, mainWindow_);
        // Connected only when the window is made; doing it on every call would open several
        // dialogs for one press.
        connect(trendWindow_, &TrendWindow::openLogRequested, logOpener_,
                [this] { logOpener_->choose(trendWindow_); });
    }
    bringUp(trendWindow_);
}

void Views::showTraffic()
{
    if (!trafficWindow_)
        trafficWindow_ = new TrafficWindow(traffic_, saveFolder_, mainWindow_);
    bringUp(trafficWindow_);
}

// checked is the state after the click, so the item is already ticked while the dialog is open
// without a log running. If no file is chosen, showLogState takes the tick away again.
void Views::mnuViewLog_Click(bool checked)
{
    if (!checked) {
        stopLog();
        return;
    }
    // No overwrite question, because startLog appends to an existing log.
    openSaveDialog(mainWindow_, saveFolder_, QStringLiteral("記録"), QStringLiteral("CSV (*.csv)"),
                   QStringLiteral("zd6152-log"), QFileDialog::DontConfirmOverwrite, this,
                   [this](const QString &path) {
                       if (path.isEmpty())
                           showLogState();
                       else
                           startLog(path);
                   });
}

// The order matters: closing empties the path and the failure is stored before showLogState reads
// both, so whoever handles logFailed finds the menu up to date.
void Views::logStopped(const QString &errorLine)
{
    log_.close();
    lastLogFailure_ = errorLine;
    showLogState();
    emit logFailed(errorLine);
    tell(QStringLiteral("記録が止まりました: ") + errorLine);
}

void Views::tell(const QString &message)
{
    // The pointer turns null when the notice is deleted, so the next message makes a new one.
    if (!notice_)
        notice_ = new LogNotice(mainWindow_);
    notice_->add(message);
}

void Views::showLogState()
{
    const QString path = log_.path();
    mnuViewLog_->setChecked(!path.isEmpty());
    // A single & in a menu text marks a shortcut key, so a file a&b.csv is written as a&&b.csv to
    // show its real name.
    mnuViewLog_->setText(
        path.isEmpty() ? logItemText
                       : logItemText + QStringLiteral("  [") +
                             QFileInfo(path).fileName().replace(u'&', QStringLiteral("&&")) + u']');
    mnuViewLog_->setToolTip(!path.isEmpty()
                                ? QStringLiteral("記録中: ") + QDir::toNativeSeparators(path)
                            : lastLogFailure_.isEmpty()
                                ? QStringLiteral("記録していません")
                                : QStringLiteral("記録していません（") + lastLogFailure_ + u'）');
}
