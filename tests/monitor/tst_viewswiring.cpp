// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the views behind its 表示 menu: each refresh becomes a trend sample, a
// failed one a gap, and the data log takes refreshes, failed refreshes and every event
// datagram, and shows when it stops.

#include "basZD6152_sample01.h"
#include "eventsocket.h"
#include "failurenumbers.h"
#include "panel.h"
#include "strictcsv.h"
#include "trendbuffer.h"
#include "tst_monitor.h"
#include "views.h"
#include "views/heldio.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

namespace {
constexpr int eventColumn = 1 + channelCount;
constexpr int kindColumn = eventColumn + 1;

QList<QStringList> logRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readStrictCsv(file.readAll()).value_or(QList<QStringList>());
}
} // namespace

void TestViewsWiring::viewMenuStandsBeforeHelp()
{
    Panel panel;
    QStringList titles;
    for (const QAction *menu : panel.window.menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles, (QStringList{"ファイル(&F)", "設定(&S)", "表示(&V)", "ヘルプ(&H)"}));
}

void TestViewsWiring::eachRefreshFeedsTheTrend()
{
    Panel panel;
    const TrendBuffer &trend = panel.window.views().trendBuffer();
    panel.unit.results["GetAin(1)"] = 1234;
    panel.unit.results["GetDi(2)"] = 1;
    panel.unit.results["GetDiCnt(6)"] = -5;
    panel.unit.results["GetPwm(3)"] = 10000;
    const QDateTime before = QDateTime::currentDateTime();
    panel.refresh();
    QCOMPARE(trend.size(), 1);
    const TrendEntry &sample = trend.newest();
    QVERIFY(!sample.gap);
    QVERIFY(sample.msecs >= before.toMSecsSinceEpoch());
    QCOMPARE(sample.values[Channels::ain.first], 1234);
    QCOMPARE(sample.values[Channels::di.first + 1], 1);
    QCOMPARE(sample.values[Channels::cnt.first + 5], -5);
    QCOMPARE(sample.values[Channels::pwm.first + 2], 10000);

    // A refresh that fails before every value is read leaves a gap.
    panel.unit.failOn = "GetDi(3)";
    panel.refresh();
    QCOMPARE(trend.size(), 2);
    QVERIFY(trend.newest().gap);

    // One whose slider refuses the value read has read everything: a sample, no gap.
    panel.unit.failOn.clear();
    panel.unit.results["GetAout(1)"] = 300;
    panel.refresh();
    QVERIFY2(panel.statusLine().endsWith(QStringLiteral("(380)")), qPrintable(panel.statusLine()));
    QCOMPARE(trend.size(), 3);
    QVERIFY(!trend.newest().gap);
    QCOMPARE(trend.newest().values[Channels::aout.first], 300);

    // Manual refreshes with polling off stand alone; a polled one, a period or less after the
    // sample before, is joined to it by the trend's line.
    panel.unit.results["GetAout(1)"] = 100;
    panel.refresh();
    QVERIFY(!trend.newest().joined);
    panel.toggleTimer();
    QVERIFY(panel.timer()->isActive());
    frmMainTestAccess::tick(panel.window);
    QVERIFY(waitIdle(panel.window));
    QCOMPARE(trend.size(), 5);
    QVERIFY(trend.newest().joined);
    panel.toggleTimer();
    panel.refresh();
    QVERIFY(!trend.newest().joined);
}

void TestViewsWiring::theDataLogTakesRefreshesAndEvents()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.csv"));
    Panel panel;
    panel.window.startDataLog(path);
    QVERIFY(panel.window.views().isLogging());
    panel.refresh();
    QUdpSocket sender;
    sender.writeDatagram("DI3 ON, \"x\"", QHostAddress::LocalHost, panel.socket()->localPort());
    QTRY_COMPARE(panel.text("Text6"), QStringLiteral("DI3 ON, \"x\""));
    panel.window.views().stopLog();
    QTRY_VERIFY(panel.window.views().dataLog().writerFinished());

    const QList<QStringList> rows = logRows(path);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].first(), QStringLiteral("time"));
    QCOMPARE(rows[1][kindColumn], QStringLiteral("refresh"));
    QCOMPARE(rows[2][kindColumn], QStringLiteral("event"));
    QCOMPARE(rows[2][eventColumn], QStringLiteral("DI3 ON, \"x\""));

    // A log that cannot be opened says so on the status line, and in the notice beside the
    // window until it is closed.
    panel.window.startDataLog(folder.filePath(QStringLiteral("no/such/folder/log.csv")));
    QVERIFY(!panel.window.views().isLogging());
    QVERIFY2(panel.statusLine().startsWith(QStringLiteral("エラー：")),
             qPrintable(panel.statusLine()));
    LogNotice *notice = panel.window.views().logNotice();
    QVERIFY(notice && notice->isVisible());
    QVERIFY(notice->text().contains(panel.statusLine()));
    QVERIFY(!notice->isModal());
    notice->findChild<QPushButton *>(QStringLiteral("logNoticeClose"))->click();
    QVERIFY(!notice->isVisible());
}

// The datagrams a burst leaves waiting are taken in one turn of the event loop: the box shows
// the newest at once, and the log has every one, in order.
void TestViewsWiring::aBurstIsLoggedWhole()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.csv"));
    Panel panel;
    panel.window.startDataLog(path);
    const quint16 port = panel.socket()->localPort();
    QUdpSocket sender;
    constexpr int burst = 100;
    for (int i = 1; i <= burst; ++i)
        QVERIFY(sender.writeDatagram(QByteArray("event ") + QByteArray::number(i),
                                     QHostAddress::LocalHost, port) > 0);
    QTRY_COMPARE(panel.socket()->receivedCount(), burst);
    QCOMPARE(panel.text("Text6"), QStringLiteral("event 100"));
    QTRY_COMPARE(panel.window.views().dataLog().counts().written, burst);

    const QList<QStringList> rows = logRows(path);
    QCOMPARE(rows.size(), 1 + burst);
    for (int i = 1; i <= burst; ++i) {
        QCOMPARE(rows[i][kindColumn], QStringLiteral("event"));
        QCOMPARE(rows[i][eventColumn], QStringLiteral("event %1").arg(i));
        if (i > 1)
            QVERIFY(QDateTime::fromString(rows[i - 1][0], Qt::ISODateWithMs) <=
                    QDateTime::fromString(rows[i][0], Qt::ISODateWithMs));
    }
}

// Every failed refresh is a row of its own, with the failure's number and text.
void TestViewsWiring::aFailedRefreshIsAGapRow()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.csv"));
    Panel panel;
    panel.window.startDataLog(path);
    panel.refresh();
    panel.unit.failOn = QStringLiteral("GetStatus");
    panel.refresh();
    panel.refresh();
    QTRY_COMPARE(panel.window.views().dataLog().counts().written, 3);

    const QList<QStringList> rows = logRows(path);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[1][kindColumn], QStringLiteral("refresh"));
    for (const QStringList &gap : rows.mid(2)) {
        QCOMPARE(gap[kindColumn], QStringLiteral("gap"));
        for (int i = 1; i <= channelCount; ++i)
            QVERIFY(gap[i].isEmpty());
        QCOMPARE(gap[kindColumn + 1], QString::number(FakeZD6152::failureNumber));
        QCOMPARE(gap[kindColumn + 2], FakeZD6152::failureText);
    }
}

// A write that never completes holds the log's own thread: polling goes on, and the log stops
// with a failure the operator sees without opening a menu.
void TestViewsWiring::aStalledFileLeavesTheWindowLive()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("log.csv"));
    Panel panel;
    HeldIo held;
    DataLog::Options options;
    options.io = held.io();
    options.stallLimit = std::chrono::milliseconds(2500);
    panel.window.views().dataLog().setOptions(options);
    panel.window.startDataLog(path);
    QTRY_COMPARE(held.arrived(), 1); // the header's write never returns
    gInterval = 1;
    panel.unit.calls.clear();
    panel.toggleTimer();
    QTRY_VERIFY_WITH_TIMEOUT(!panel.window.views().isLogging(), 10000);
    QVERIFY(panel.unit.calls.count(QStringLiteral("GetStatus")) >= 2);
    panel.toggleTimer();

    QVERIFY2(panel.statusLine().endsWith(QStringLiteral("(%1)").arg(FailureNumber::DeviceTimeout)),
             qPrintable(panel.statusLine()));
    QVERIFY(!panel.action(QStringLiteral("mnuViewLog"))->isChecked());
    LogNotice *notice = panel.window.views().logNotice();
    QVERIFY(notice && notice->isVisible());
    QVERIFY(notice->text().contains(QDir::toNativeSeparators(path)));

    // Once the write returns, the writer ends without writing anything more.
    held.release();
    QTRY_VERIFY(panel.window.views().dataLog().writerFinished());
    QCOMPARE(logRows(path).size(), 1);
}
