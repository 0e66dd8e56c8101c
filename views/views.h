// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 表示 menu and the windows behind it: the trend view, the traffic view and the data log.
// They only read what the main window hands them; nothing here talks to the unit.
//
// Wiring into a main window (all of it):
//
//   auto *views = new Views(this, menuBar());  // inserts 表示(&V) before the menu mnuHelp
//   // whenever polling starts or stops, or before each sample: the polling period in ms, 0 when
//   // polling is off (the trend joins samples by a line only while polling):
//   views->setPollingPeriod(periodMs);
//   // after each status refresh, the 25 values read and when GetStatus returned:
//   views->addSample(sample);                  // ChannelSample, channelsample.h
//   // after a refresh that failed, with the failure's number and text:
//   views->addGap(QDateTime::currentDateTime(), number, description);
//   // for each event datagram taken from the socket, in arrival order, with its arrival time:
//   views->addEvent(time, text);
//   // for each exchange the device component reports (exchange.h); queued connections work,
//   // the types are registered:
//   views->addExchange(exchange);
//   // a failure of the data log, to show on the status line (the text is an error line);
//   // connect it before the first startLog, which reports a failure at once:
//   connect(views, &Views::logFailed, this, <the slot that writes the status line>);
//   // --log FILE on the command line:
//   views->startLog(path);                     // false, and logFailed, when it cannot start
//
// Views is a child of the main window; the trend and traffic windows, made when first opened,
// are its children too (non-modal top-level windows) and close with it.
//
// The views keep their history while their windows are closed: the trend the last 86,400
// refreshes (24 hours at one a second), the traffic view the last 10,000 exchanges. While the
// traffic window is closed and the logging category zd6152.traffic is off, an exchange costs
// one copy into that history and nothing more. The traffic lines go to the category as info
// messages: QT_LOGGING_RULES="zd6152.traffic.info=true".
//
// The trend window's 記録を開く opens a data log in a trend window of its own (logopener.h).
//
// 記録 carries a check mark while logging; its text shows the log's file name and its tool
// tip the whole path.
// When the log stops by a failure, or goes on in another file, the log's notice (lognotice.h)
// says so beside the main window until the operator closes it.

#include "channelsample.h"
#include "datalog.h"
#include "exchange.h"
#include "lognotice.h"
#include "savedialog.h"
#include "traffichistory.h"
#include "trendbuffer.h"

#include <QObject>
#include <QPointer>

class LogOpener;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class TrafficWindow;
class TrendWindow;

class Views final : public QObject
{
    Q_OBJECT

public:
    Views(QMainWindow *mainWindow, QMenuBar *menuBar);
    ~Views() override;

    // The log's file, empty while not logging.
    QString logFile() const { return log_.path(); }
    bool isLogging() const { return log_.isOpen(); }

    // The windows, made when first opened (nullptr before); for the tests and the benchmark.
    TrendWindow *trendWindow() const;
    TrafficWindow *trafficWindow() const;
    const TrendBuffer &trendBuffer() const { return trend_; }
    const TrafficHistory &traffic() const { return traffic_; }
    DataLog &dataLog() { return log_; }
    // The log's notice, made when first needed (nullptr before).
    LogNotice *logNotice() const { return notice_; }
    // What opens a data log in a trend window.
    LogOpener *logOpener() const { return logOpener_; }

public slots:
    void setPollingPeriod(int periodMs);
    void addSample(const ChannelSample &sample);
    void addGap(const QDateTime &time, qint32 number, const QString &description);
    void addEvent(const QDateTime &time, const QString &text);
    void addExchange(const Exchange &exchange);

    // Starts logging to path (a log already running is stopped first), appending when the file
    // is a log of the panel (datalog.h, logfile.h). Returns false, after emitting logFailed,
    // when the file cannot be opened or is refused.
    bool startLog(const QString &path);
    void stopLog();

    void showTrend();
    void showTraffic();

signals:
    void logFailed(const QString &errorLine);

private:
    void mnuViewLog_Click(bool checked);
    void logStopped(const QString &errorLine);
    void showLogState();
    void tell(const QString &message);

    QMainWindow *mainWindow_;
    QMenu *mnuView_;
    QAction *mnuViewTrend_;
    QAction *mnuViewTraffic_;
    QAction *mnuViewLog_;

    int pollingPeriodMs_ = 0;
    TrendBuffer trend_;
    TrafficHistory traffic_;
    DataLog log_;
    SaveFolder saveFolder_; // where every file dialog of the views starts
    LogOpener *logOpener_;
    QPointer<TrendWindow> trendWindow_;
    QPointer<TrafficWindow> trafficWindow_;
    QPointer<LogNotice> notice_;
    QString lastLogFailure_;
};
