// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the views behind its 表示 menu: each refresh becomes a trend sample, a
// failed one a gap, and the data log takes refreshes and event datagrams.

#include "eventsocket.h"
#include "panel.h"
#include "trendbuffer.h"
#include "tst_monitor.h"
#include "views.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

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

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = file.readAll().trimmed().split('\n');
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows[0].startsWith("time,ain1,"));
    QVERIFY(rows[2].trimmed().endsWith("\"DI3 ON, \"\"x\"\"\""));

    // A log that cannot be opened says so on the status line.
    panel.window.startDataLog(folder.filePath(QStringLiteral("no/such/folder/log.csv")));
    QVERIFY(!panel.window.views().isLogging());
    QVERIFY2(panel.statusLine().startsWith(QStringLiteral("エラー：")),
             qPrintable(panel.statusLine()));
}
