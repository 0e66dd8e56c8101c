// SPDX-License-Identifier: GPL-3.0-or-later
// The 表示 menu on a bare main window, the data log behind 記録, the traffic category, and the
// trend and traffic windows. With ZD_SCREENSHOT_DIR=<folder> in the environment the window
// tests also save docs-style screenshots there (docs/trend-view.png and the others are made
// this way).

#include "csvrow.h"
#include "failurenumbers.h"
#include "fonts.h"
#include "lognotice.h"
#include "openedby.h"
#include "plausibleunit.h"
#include "savedialog.h"
#include "strictcsv.h"
#include "trafficcounts.h"
#include "trafficline.h"
#include "traffictable.h"
#include "trafficwindow.h"
#include "trendchartview.h"
#include "trendwindow.h"
#include "views.h"
#include "viewshost.h"

#include <functional>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Drives the views through a Host built fresh inside each test. Samples, gaps, events and
// exchanges are pushed into host.views, and the effect is read back from the menu, the buffers,
// the windows, the clipboard and saved files. Windows and dialogs are found by object name and
// worked by keys and clicks. Redraws, file writing and the closing of dialogs may come later than
// the call that caused them, so many checks poll with QTRY_ macros or run the event loop first.
// The logging filter rules and the list of caught messages are shared by the whole process, so
// they are reset before they matter.
class TestViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Qt Test does not run a slot ending in _data as a test. It calls it first to fill the rows,
    // then runs the slot of the same name without the ending once for each row, which reads its
    // values with QFETCH.
    void menuSitsBeforeHelp_data();
    void menuSitsBeforeHelp();
    void accessKeysOpenTheWindows();
    void logMenuShowsTheFileAndAppends();
    void logFailureClearsTheCheckMark_data();
    void logFailureClearsTheCheckMark();
    void trafficGoesToItsCategoryOnlyWhenOn();
    void trendWindowFollowsZoomsAndSaves();
    void trendFitsItsSpanAndColoursAndSavesALegend();
    void trendDrawnAlongEqualsDrawnAfresh();
    void windowsFitTheScreen();
    void saveDialogsSuggestANameAndRememberTheFolder();
    void trafficWindowCopiesAndSaves();
    void trafficWindowOfAFullHistory();
    void saveDialogsReturnAtOnce_data();
    void saveDialogsReturnAtOnce();
    void logDialogReturnsAtOnce_data();
    void logDialogReturnsAtOnce();
};

namespace {
// The texts come back in bar order with their ampersands, so one comparison covers the order of
// the menus, their wording and their access keys.
QStringList menuTitles(const QMenuBar &bar)
{
    QStringList titles;
    for (const QAction *action : bar.actions())
        titles.append(action->text());
    return titles;
}

// A file that cannot be opened gives the same empty array as an empty one. Callers that poll just
// try again, and callers that must tell the two apart have to check for the file themselves.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One value fills the whole channel array, so a test can recognise its sample by any column, as
// with the 9 read back from the log. The time is that of the call. Tests that need exact spacing
// overwrite it.
ChannelSample sample(qint32 value)
{
    ChannelSample s{QDateTime::currentDateTime(), {}};
    s.values.fill(value);
    return s;
}

// The main window with the 表示 menu open over it.
void menuScreenshot(QMainWindow &window)
{
    // Without the variable the helper does nothing, and the calling test goes on with a main
    // window that was not shown. A QVERIFY that fails further down leaves only this helper, not
    // its caller.
    if (qEnvironmentVariableIsEmpty("ZD_SCREENSHOT_DIR"))
        return;
    auto *menu = window.findChild<QMenu *>(QStringLiteral("mnuView"));
    window.setWindowTitle(QStringLiteral("ZD6152サンプル"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect title = window.menuBar()->actionGeometry(menu->menuAction());
    window.menuBar()->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    // The open menu is a window of its own and is missing from a grab of the main window. It is
    // grabbed separately and painted in just below its title in the menu bar.
    QPixmap shot = window.grab();
    QPainter painter(&shot);
    painter.drawPixmap(window.menuBar()->mapTo(&window, title.bottomLeft()), menu->grab());
    // The painter must let go of the pixmap before it is saved.
    painter.end();
    QVERIFY(shot.save(
        QDir(qEnvironmentVariable("ZD_SCREENSHOT_DIR")).filePath(QStringLiteral("view-menu.png"))));
    // An open popup would go on taking the keyboard and mouse input of the test that follows.
    menu->hide();
}

// The dialog's Save, as the operator gives it (QFileDialog::accept is not public).
void save(QFileDialog *dialog)
{
    // accept() is virtual, so the call through the base class still runs the file dialog's own
    // version, with its question about an existing file and its signals. Only the access check is
    // bypassed.
    static_cast<QDialog *>(dialog)->accept();
}

// Kept at file level because a Qt message handler is a plain function pointer and cannot capture a
// local list. The test using it clears it first.
QStringList messages;
void keepMessage(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    // Messages of other categories are dropped while this handler is installed, not passed on to
    // the previous one, so it should be in place only for a few calls.
    if (QByteArray(context.category) == "zd6152.traffic")
        messages.append(text);
}
} // namespace

// Qt Test calls init() before each test function and before each data row.
void TestViews::init()
{
    // Filter rules belong to the whole process. The traffic test switches its category on and does
    // not switch it off again, so without this the tests after it would run with the category on.
    QLoggingCategory::setFilterRules(QString());
}

void TestViews::menuSitsBeforeHelp_data()
{
    // The columns are the object name of a menu entry, its exact text and the Alt key its
    // ampersand should give.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("trend") << "mnuViewTrend"
                           << "トレンド(&T)..." << QKeySequence("Alt+T");
    QTest::newRow("traffic") << "mnuViewTraffic"
                             << "通信ログ(&C)..." << QKeySequence("Alt+C");
    QTest::newRow("log") << "mnuViewLog"
                         << "記録(&L)..." << QKeySequence("Alt+L");
}

// The expected key is worked out from the text with QKeySequence::mnemonic, so "トレンド(&T)..." must
// give Alt+T. A wrong or missing ampersand fails here even where the words are right.
void TestViews::menuSitsBeforeHelp()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, key);
    Host host;
    QCOMPARE(menuTitles(*host.window.menuBar()),
             QStringList({"ファイル(&F)", "設定(&S)", "表示(&V)", "ヘルプ(&H)"}));
    auto *menu = host.window.findChild<QMenu *>(QStringLiteral("mnuView"));
    QVERIFY(menu);
    QCOMPARE(QKeySequence::mnemonic(menu->title()), QKeySequence("Alt+V"));
    QAction *action = host.item(qPrintable(name));
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(QKeySequence::mnemonic(action->text()), key);
    // The letters act as access keys inside the open menu only. A shortcut on the action would
    // also fire from the main window with the menu closed.
    QVERIFY(action->shortcut().isEmpty());
    // Only the 記録 entry carries a state, the log being on or off. The other two open windows and
    // must not take a check mark.
    QCOMPARE(action->isCheckable(), name == QStringLiteral("mnuViewLog"));
    QVERIFY(!action->isChecked());
    // An entry added to the menu without a row in the data function is caught by this count.
    QCOMPARE(menu->actions().size(), 3);
}

void TestViews::accessKeysOpenTheWindows()
{
    Host host;
    // Key clicks reach the menu bar only in a window that is on screen, so the test waits for its
    // exposure first.
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    auto *menu = host.window.findChild<QMenu *>(QStringLiteral("mnuView"));

    QTest::keyClick(&host.window, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    // The letter goes to the popup and without Alt: once a menu is open, the access key alone
    // picks the entry.
    QTest::keyClick(menu, Qt::Key_T);
    QTRY_VERIFY(host.views->trendWindow() && host.views->trendWindow()->isVisible());
    QCOMPARE(host.views->trendWindow()->windowModality(), Qt::NonModal);
    // The trend must be a window with a frame of its own, not a widget placed inside the main
    // window.
    QVERIFY(host.views->trendWindow()->isWindow());

    // The trend window may have taken the activation when it opened. The main window needs it back
    // before Alt+V can open its menu a second time.
    host.window.activateWindow();
    QTest::keyClick(&host.window, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_C);
    QTRY_VERIFY(host.views->trafficWindow() && host.views->trafficWindow()->isVisible());
    QCOMPARE(host.views->trafficWindow()->windowModality(), Qt::NonModal);
    // Both stay open beside the main window.
    QVERIFY(host.views->trendWindow()->isVisible());
}

void TestViews::logMenuShowsTheFileAndAppends()
{
    QTemporaryDir dir;
    // The name holds spaces and an ampersand on purpose. A single & in a menu text would turn into
    // an access key and vanish, so the entry has to show it doubled, as "log && notes".
    const QString path = dir.filePath(QStringLiteral("zd6152 log & notes.csv"));
    Host host;
    QVERIFY(host.views->startLog(path));
    QAction *log = host.item("mnuViewLog");
    QVERIFY(log->isChecked());
    QCOMPARE(log->text(), QStringLiteral("記録(&L)...  [zd6152 log && notes.csv]"));
    // The entry shows just the file name, so the tool tip is where the folder can be seen. It uses
    // the platform's separators.
    QVERIFY(log->toolTip().contains(QDir::toNativeSeparators(path)));
    QCOMPARE(host.views->logFile(), path);
    menuScreenshot(host.window);

    host.views->addSample(sample(7));
    host.views->addEvent(QDateTime::currentDateTime(), QStringLiteral("DI1 ON"));
    host.views->addGap(QDateTime::currentDateTime(), 10060, QStringLiteral("応答がありません"));
    // Four records are the header, the sample, the event and the gap. The count is polled because
    // the writer may still be at work, and value_or turns text that does not yet parse into a
    // count of 0, so that the loop tries again.
    QTRY_COMPARE(readStrictCsv(contents(path)).value_or(QList<QStringList>()).size(), 4);

    host.views->stopLog();
    QVERIFY(!log->isChecked());
    QCOMPARE(log->text(), QStringLiteral("記録(&L)..."));
    QCOMPARE(host.views->logFile(), QString());
    host.views->addSample(sample(8)); // not logged
    // The writer has to be done with the file before the same path is opened again. Otherwise the
    // next start could meet rows still on their way.
    QTRY_VERIFY(host.views->dataLog().writerFinished());

    QVERIFY(host.views->startLog(path));
    host.views->addSample(sample(9));
    // Five records are the four from before and one new row. That shows three things at once: the
    // file was continued and not emptied, the header was not repeated, and sample 8, given while
    // the log was off, is absent.
    QTRY_COMPARE(readStrictCsv(contents(path)).value_or(QList<QStringList>()).size(), 5);
    QCOMPARE(readStrictCsv(contents(path))->last()[1], QStringLiteral("9"));
    QVERIFY(!host.views->logNotice()); // nothing to tell
}

void TestViews::logFailureClearsTheCheckMark_data()
{
    // The first column is either a path to log to or the word "removed", which is not a path but
    // makes the test delete the folder under a running log. The second is the number expected in
    // brackets at the end of the message.
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("number");
    QTest::newRow("a device, refused") << "/dev/full" << 75;
    QTest::newRow("folder removed") << "removed" << 76;
}

void TestViews::logFailureClearsTheCheckMark()
{
    QFETCH(QString, where);
    QFETCH(int, number);
    QTemporaryDir dir;
    Host host;
    // The spy is set up before logging starts, because a file that cannot be opened may be
    // reported from within startLog() itself.
    QSignalSpy failed(host.views, &Views::logFailed);
    if (where == QStringLiteral("removed")) {
        QVERIFY(host.views->startLog(dir.filePath(QStringLiteral("log.csv"))));
        host.views->addSample(sample(1));
        QVERIFY(host.item("mnuViewLog")->isChecked());
        // Here the start succeeds and the log fails later, with its folder gone. The next sample
        // is what brings the failure to light.
        QVERIFY(dir.remove());
        host.views->addSample(sample(2));
    } else {
        // In this case the start itself fails, and startLog() has to say so by its return value as
        // well as by the signal.
        QVERIFY(!host.views->startLog(where));
    }
    // Polled, since in the case of the removed folder the failure can arrive after addSample() has
    // returned.
    QTRY_COMPARE(failed.size(), 1);
    const QString line = failed.first().first().toString();
    QVERIFY2(line.startsWith(QStringLiteral("エラー：'記録ファイル ")), qPrintable(line));
    // The line closes with the quote and the number, so the row for the removed folder must end in
    // "' (76)".
    QVERIFY2(line.endsWith(QStringLiteral("' (%1)").arg(number)), qPrintable(line));
    QVERIFY(!host.item("mnuViewLog")->isChecked());
    QVERIFY(host.item("mnuViewLog")->toolTip().contains(line));
    QVERIFY(!host.views->isLogging());
    // The notice says so, and appears with the main window, which was never shown here.
    LogNotice *notice = host.views->logNotice();
    QVERIFY(notice);
    QVERIFY(notice->text().contains(line));
    QVERIFY(!notice->isVisible());
    host.window.show();
    QTRY_VERIFY(notice->isVisible());
    QVERIFY(!notice->isModal());
    // The panel goes on: later refreshes still reach the trend, and nothing fails again.
    host.views->addSample(sample(3));
    // A failure has to end the logging. If samples were still offered to the broken file, this one
    // would raise the signal a second time.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(host.views->trendBuffer().newest().values[0], 3);
}

// The same exchange is added twice, first with the category off and then with it on. Just one line
// may come out, while the history must hold both.
void TestViews::trafficGoesToItsCategoryOnlyWhenOn()
{
    Host host;
    const Exchange exchange{
        QDateTime::currentDateTime(), 0x04, 0,   31,
        Exchange::Outcome::Reply,     0,    250, QByteArray::fromHex("040000001f"),
        QByteArray::fromHex("04")};
    messages.clear();
    // The handler is swapped in for two calls only. Qt Test has one of its own for the messages of
    // a running test.
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    host.views->addExchange(exchange);
    QLoggingCategory::setFilterRules(QStringLiteral("zd6152.traffic.info=true"));
    host.views->addExchange(exchange);
    // Put back before the comparisons, so that messages from then on take their usual way again.
    qInstallMessageHandler(previous);
    QCOMPARE(messages, QStringList{trafficLine(exchange)});
    QCOMPARE(host.views->traffic().size(), 2u);
    QVERIFY(!host.views->trafficWindow()); // recorded without the window
}

void TestViews::trendWindowFollowsZoomsAndSaves()
{
    Host host;
    // The history is longer than the initial range, so the window opens on the newest part of it
    // and leaves room to pan to the left.
    feedPlausibleHistory(*host.views, 2 * 3600, 45);
    host.views->showTrend();
    TrendWindow *trend = host.views->trendWindow();
    QVERIFY(QTest::qWaitForWindowExposed(trend));
    const qint64 newest = host.views->trendBuffer().newest().msecs;
    QVERIFY(trend->isFollowing());
    QCOMPARE(trend->span().to, newest);
    QCOMPARE(trend->span().width(), TrendSpan::initial);

    // A new refresh moves the range along while following.
    ChannelSample next = sample(0);
    next.time = QDateTime::fromMSecsSinceEpoch(newest + 1000);
    host.views->addSample(next);
    // The range moves with a redraw that may come after addSample() has returned, so the check
    // polls.
    QTRY_COMPARE(trend->span().to, newest + 1000);

    // Zooming while following keeps the newest sample at the right edge; panning stops it.
    QTest::keyClick(trend, Qt::Key_Plus);
    // One press of Plus halves the width. The right edge staying put means the range is cut on the
    // left only.
    QCOMPARE(trend->span().width(), TrendSpan::initial / 2);
    QCOMPARE(trend->span().to, newest + 1000);
    QTest::keyClick(trend, Qt::Key_Left);
    QVERIFY(!trend->isFollowing());
    const TrendSpan panned = trend->span();
    // Left pans by a tenth of the shown width. After the zoom that is half of the initial width,
    // so the step is initial / 20: with ten minutes at first and five now, 30 seconds.
    QCOMPARE(panned.to, newest + 1000 - TrendSpan::initial / 20);
    next.time = next.time.addSecs(1);
    host.views->addSample(next);
    // A check that nothing moved would pass merely by being early. Running the event loop first
    // gives a pending redraw its chance to move the range.
    QApplication::processEvents();
    QCOMPARE(trend->span().to, panned.to);
    QTest::keyClick(trend, Qt::Key_End);
    QVERIFY(trend->isFollowing());
    // End both turns following on again and jumps at once to the sample that had come in while the
    // range stood still.
    QCOMPARE(trend->span().to, next.time.toMSecsSinceEpoch());

    // Paused, it stays where it is.
    QTest::keyClick(trend, Qt::Key_Space);
    QVERIFY(trend->isPaused());
    next.time = next.time.addSecs(1);
    host.views->addSample(next);
    QApplication::processEvents();
    // next.time is now one second past the sample at which the window was paused, so the right
    // edge must still be 1000 ms behind it.
    QCOMPARE(trend->span().to, next.time.toMSecsSinceEpoch() - 1000);

    // The CSV holds exactly the samples in the shown range, in the log's form.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("shown.csv"));
    trend->saveCsv(csv);
    const auto records = readStrictCsv(contents(csv));
    QVERIFY(records);
    const TrendBuffer &buffer = host.views->trendBuffer();
    // Counts independently what the file should hold: samples with both ends of the range
    // included, gaps left out. Each true condition adds 1.
    int shown = 0;
    for (qsizetype i = 0; i < buffer.size(); ++i)
        shown += !buffer.at(i).gap && buffer.at(i).msecs >= trend->span().from &&
                 buffer.at(i).msecs <= trend->span().to;
    // The extra record is the header line.
    QCOMPARE(records->size(), 1 + shown);
    QCOMPARE(records->first().first(), QStringLiteral("time"));

    const QString png = dir.filePath(QStringLiteral("chart.png"));
    trend->savePng(png);
    QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 300);
}

// After a manual refresh and, a minute later, 40 polled ones: the span is the data's own, the
// lone manual sample is not joined to the rest, each chart's lines have colours of their own,
// and the saved image adds a heading and a legend to the charts.
void TestViews::trendFitsItsSpanAndColoursAndSavesALegend()
{
    Host host;
    feedPlausibleHistory(*host.views, 41, 0, 66);
    host.views->showTrend();
    TrendWindow *trend = host.views->trendWindow();
    QVERIFY(QTest::qWaitForWindowExposed(trend));
    const TrendBuffer &buffer = host.views->trendBuffer();
    // joined tells whether a sample is connected to the one before it. Index 1 is the first polled
    // sample and starts a new line, while index 2 continues it.
    QVERIFY(!buffer.at(1).joined);
    QVERIFY(buffer.at(2).joined);
    // The data is shorter than the ten minutes of the initial width, so the range runs from the
    // first sample to the last instead of showing empty time on the left.
    QCOMPARE(trend->span().from, buffer.at(0).msecs);
    QCOMPARE(trend->span().to, buffer.newest().msecs);
    screenshot(*trend, "trend-view.png");

    // The span grows with the data, up to ten minutes.
    ChannelSample next = sample(0);
    next.time = QDateTime::fromMSecsSinceEpoch(buffer.newest().msecs + 20 * 60 * 1000);
    host.views->addSample(next);
    // Draws at once, so the width can be checked without waiting for the event loop. The new
    // sample lies 20 minutes after the last, which makes the data longer than the limit.
    trend->redrawNow();
    QCOMPARE(trend->span().width(), TrendSpan::initial);

    for (const TrendChartView *chart : trend->charts()) {
        // A set drops duplicates, so its size equals the number of series only where no two lines
        // of a chart share a colour. The same colour in two different charts is allowed.
        QSet<QRgb> colours;
        for (const TrendSeries &series : chart->series())
            colours.insert(series.color.rgb());
        QCOMPARE(colours.size(), qsizetype(chart->series().size()));
    }

    // The legend stands beside the charts: every shown series' colour is there, one hidden is
    // not, and the image is larger than the charts by the legend and the heading.
    trend->findChild<QCheckBox *>(QStringLiteral("chkSeries(ain2)"))->setChecked(false);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    trend->savePng(png);
    const QImage image(png);
    const QWidget *charts = trend->findChild<QWidget *>(QStringLiteral("charts"));
    const qreal ratio = trend->devicePixelRatioF();
    QVERIFY(image.width() > charts->width() * ratio + 40);
    QVERIFY(image.height() > charts->height() * ratio);
    // What the image has in height beyond the charts is taken to be the heading at its top, so
    // chart positions in the image are shifted down by it.
    const int heading = image.height() - int(charts->height() * ratio);
    for (const TrendChartView *chart : trend->charts()) {
        QSet<QRgb> legend; // beside this chart
        // Scans the strip right of the charts, at the height of this chart. Widget coordinates are
        // multiplied by the device pixel ratio because the image is in device pixels.
        for (int y = heading + int(chart->geometry().top() * ratio);
             y < heading + int(chart->geometry().bottom() * ratio); ++y)
            for (int x = int(charts->width() * ratio); x < image.width(); ++x)
                legend.insert(image.pixel(x, y) & 0xffffff);
        // The colour must be found for every series but the second analogue input, whose box was
        // cleared above. The mask removes the alpha byte, so only red, green and blue are
        // compared.
        for (const TrendSeries &series : chart->series())
            QCOMPARE(legend.contains(series.color.rgb() & 0xffffff),
                     series.channel != Channels::ain.first + 1);
    }
}

// Following the newest sample, each redraw moves what was drawn along and draws again only what
// changed: after refreshes, a failed one, a manual one, events and a jump in the values, the
// charts show exactly what a window that draws them afresh shows.
void TestViews::trendDrawnAlongEqualsDrawnAfresh()
{
    Host host;
    feedPlausibleHistory(*host.views, 2 * 3600, 45);
    host.views->showTrend();
    TrendWindow *trend = host.views->trendWindow();
    QVERIFY(QTest::qWaitForWindowExposed(trend));
    const TrendBuffer &buffer = host.views->trendBuffer();
    // Grabs only the widget that holds the charts, so buttons and other parts of the window that
    // may differ do not enter the comparison.
    const auto charts = [](QWidget *window) {
        return window->findChild<QWidget *>(QStringLiteral("charts"))->grab().toImage();
    };
    // Declared outside the loop, so it outlives the windows made with it below.
    SaveFolder folder;
    // Two scales are tried: the initial width, where a second moves the picture noticeably, and
    // three hours, where it is a small fraction of that. The suffix LL gives both list members the
    // same type, which the braces need.
    for (const qint64 width : {TrendSpan::initial, 3 * 3600'000LL}) {
        trend->setSpan({buffer.newest().msecs - width, buffer.newest().msecs});
        // Starts from the newest time and values, so the new samples continue the lines and the
        // only large jump is the one made on purpose.
        ChannelSample next{QDateTime::fromMSecsSinceEpoch(buffer.newest().msecs),
                           buffer.newest().values};
        for (int i = 0; i < 40; ++i) {
            next.time = next.time.addSecs(1);
            // Adds -450, -300, -150, 0, 150, 300, 450 in turn. Seven steps sum to zero, so the
            // line goes down and up again without drifting away.
            next.values[Channels::ain.first] += (i % 7 - 3) * 150;
            // The input changes every five samples: 0 for i from 0 to 4, 1 for 5 to 9, and so on.
            next.values[Channels::di.first] = i / 5 % 2;
            // next.values is carried from step to step, so the line stays 30000 higher from here
            // on. The jump is a lasting change, not a single spike.
            if (i == 30)
                next.values[Channels::ain.first + 1] += 30'000;
            // A period of 0 makes sample 25 a manual one. As the period is set in each step,
            // sample 26 is polled again.
            host.views->setPollingPeriod(i == 25 ? 0 : 1000);
            if (i == 12)
                host.views->addGap(next.time, FailureNumber::TimedOut, QStringLiteral("no reply"));
            else
                host.views->addSample(next);
            // Gives events at i = 4, 13, 22 and 31, apart from the gap at 12, the manual sample at
            // 25 and the jump at 30.
            if (i % 9 == 4)
                host.views->addEvent(next.time, QStringLiteral("DI1 ON"));
            // The event loop runs in each step so that the charts move along forty times by a
            // little. Run only after the loop, it could draw the whole change in one go and the
            // test would prove less.
            QApplication::processEvents();
            QApplication::processEvents();
        }
        // The second window reads the same buffer but has no earlier picture to move, so it has to
        // draw the charts from the data alone.
        TrendWindow fresh(buffer, folder);
        fresh.resize(trend->size());
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // The pictures can match only with the same size and the same range, so both are copied
        // from the window under test.
        fresh.setSpan(trend->span());
        QCOMPARE(fresh.span().to, trend->span().to);
        QVERIFY(charts(&fresh) == charts(trend));
    }
}

// The views' windows fit the screen's available area, with room for a frame.
void TestViews::windowsFitTheScreen()
{
    Host host;
    host.views->showTrend();
    host.views->showTraffic();
    // The casts give the braces one common type. The list could not be formed from pointers to two
    // different window classes.
    for (QWidget *window : {static_cast<QWidget *>(host.views->trendWindow()),
                            static_cast<QWidget *>(host.views->trafficWindow())}) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect available = window->screen()->availableGeometry();
        // The frame's geometry is used, not the widget's, so a title bar or border hanging off the
        // screen counts as a failure too.
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1: %2x%3 on %4x%5")
                                .arg(window->objectName())
                                .arg(window->width())
                                .arg(window->height())
                                .arg(available.width())
                                .arg(available.height())));
    }
}

// A save dialog suggests a name with the date and time, starts in the documents folder and then
// where the last file was saved, and adds the filter's extension to a name typed without one.
void TestViews::saveDialogsSuggestANameAndRememberTheFolder()
{
    QCOMPARE(suggestedName(QStringLiteral("trend"), QStringLiteral("png"),
                           QDateTime(QDate(2026, 12, 31), QTime(9, 30, 5))),
             QStringLiteral("trend-20261231-093005.png"));
    // The extension is taken from the pattern in the brackets, not from the translated description
    // before it.
    QCOMPARE(filterExtension(QStringLiteral("テキスト (*.txt)")), QStringLiteral("txt"));
    // The dot in the folder name b.c must not pass for an extension of the file. In the next case
    // PNG differs from png in its letters' case alone, and the name stays as typed.
    QCOMPARE(withExtension(QStringLiteral("/a/b.c/name"), "png"),
             QStringLiteral("/a/b.c/name.png"));
    QCOMPARE(withExtension(QStringLiteral("/a/name.PNG"), "png"), QStringLiteral("/a/name.PNG"));

    Host host;
    feedPlausibleHistory(*host.views, 60, 5);
    host.views->showTrend();
    TrendWindow *trend = host.views->trendWindow();
    QVERIFY(QTest::qWaitForWindowExposed(trend));
    // Clicks a button by its object name and hands back the file dialog that this opens in the
    // given window.
    const auto press = [](QWidget *window, const char *button) {
        return openedBy<QFileDialog>(
            window, [&] { window->findChild<QPushButton *>(QLatin1String(button))->click(); });
    };
    QFileDialog *dialog = press(trend, "cmdSavePng");
    QVERIFY(dialog);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A bare account may have no documents folder. The dialog is then expected to start in the
    // home folder.
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    QCOMPARE(QDir(dialog->directory()).absolutePath(), QDir(documents).absolutePath());
    // The name is already filled in on opening. Its time cannot be known here, so only the form is
    // checked: eight digits, a hyphen and six digits.
    const QString suggested = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    QVERIFY2(QRegularExpression(QStringLiteral("^trend-\\d{8}-\\d{6}\\.png$"))
                 .match(suggested)
                 .hasMatch(),
             qPrintable(suggested));

    QTemporaryDir dir;
    dialog->setDirectory(dir.path());
    dialog->selectFile(dir.filePath(QStringLiteral("typed without extension")));
    save(dialog);
    // Looks for dialogs of whatever kind, so a warning about a failed save would keep the test
    // waiting and fail it, as would the file dialog staying open.
    QTRY_VERIFY(!trend->findChild<QDialog *>());
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("typed without extension.png"))));

    // The traffic window's dialog starts where the trend's image went.
    host.views->showTraffic();
    TrafficWindow *traffic = host.views->trafficWindow();
    QVERIFY(QTest::qWaitForWindowExposed(traffic));
    dialog = press(traffic, "cmdSave");
    QVERIFY(dialog);
    // The folder is shared between the windows: saving in the trend window moves the start of the
    // traffic window's dialog.
    QCOMPARE(QDir(dialog->directory()).absolutePath(), QDir(dir.path()).absolutePath());
    QVERIFY(dialog->selectedFiles().value(0).endsWith(QLatin1String(".txt")));
    dialog->reject();
}

void TestViews::trafficWindowCopiesAndSaves()
{
    Host host;
    feedPlausibleHistory(*host.views, 600, 20);
    host.views->showTraffic();
    TrafficWindow *traffic = host.views->trafficWindow();
    QVERIFY(QTest::qWaitForWindowExposed(traffic));
    const TrafficHistory &history = host.views->traffic();
    TrafficTable *list = traffic->list();
    QAbstractItemModel *model = list->model();
    // The rows of the list stand for the history one to one, in its order, with the oldest at
    // index 0.
    QCOMPARE(model->rowCount(), int(history.size()));
    QCOMPARE(model->index(0, 0).data().toString(), trafficLine(history.at(0)));
    // Lets the list finish its first layout and scrolling before its following is checked.
    QApplication::processEvents();
    QVERIFY(traffic->isFollowing());

    // A new exchange is the new last line, and the list stays at its end.
    const Exchange late{
        QDateTime::currentDateTime(),      0x03, 0, 5, Exchange::Outcome::TimedOut, 0, 5'000'000,
        QByteArray::fromHex("0300000005"), {}};
    host.views->addExchange(late);
    QCOMPARE(model->rowCount(), int(history.size()));
    QCOMPARE(model->index(model->rowCount() - 1, 0).data().toString(), trafficLine(late));
    QApplication::processEvents();
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());

    // The longest line fits its row: the list scrolls sideways to its end, nothing is cut.
    const QFontMetrics metrics(model->index(0, 0).data(Qt::FontRole).value<QFont>());
    // Measured with the font the model hands to the list. The width under another font would say
    // nothing about lines being cut.
    int widest = 0;
    for (std::size_t i = 0; i < history.size(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(trafficLine(history.at(i))));
    QVERIFY(list->columnWidth(0) >= widest);

    // Lines are selected whole: Ctrl+C and the button copy the last three, each with its end.
    const int rows = model->rowCount();
    list->selectionModel()->select(
        QItemSelection(model->index(rows - 3, 0), model->index(rows - 1, 0)),
        QItemSelectionModel::ClearAndSelect);
    // The newline also follows the last line, so copied blocks can be pasted one after another
    // without running together.
    QString three;
    for (std::size_t i = history.size() - 3; i < history.size(); ++i)
        three += trafficLine(history.at(i)) + u'\n';
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), three);
    // Emptied so that the button has to fill it again. Otherwise the text left by Ctrl+C would let
    // a dead button pass.
    QApplication::clipboard()->clear();
    traffic->findChild<QPushButton *>(QStringLiteral("cmdCopy"))->click();
    QCOMPARE(QApplication::clipboard()->text(), three);

    // While lines are selected, following pauses: a new line does not scroll the list away
    // from them. End clears the selection and follows again.
    QVERIFY(!traffic->isFollowing());
    list->scrollTo(model->index(rows - 200, 0));
    // The position is taken after scrolling away from the end. At the end itself, an unwanted
    // scroll to the new line would be hard to tell from staying.
    const int held = list->verticalScrollBar()->value();
    host.views->addExchange(late);
    QApplication::processEvents();
    QCOMPARE(list->verticalScrollBar()->value(), held);
    QTest::keyClick(list, Qt::Key_End);
    QVERIFY(traffic->isFollowing());
    QVERIFY(!list->selectionModel()->hasSelection());
    QApplication::processEvents();
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());

    // Scrolled up by the operator, it pauses as well.
    list->verticalScrollBar()->setValue(0);
    QVERIFY(!traffic->isFollowing());
    host.views->addExchange(late);
    QApplication::processEvents();
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    // Home goes to the first line, as in a list.
    list->setCurrentIndex(model->index(model->rowCount() - 10, 0));
    // The current line was put ten rows from the end, so Home has a real distance to go.
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->currentIndex().row(), 0);
    // Home has left the list at its top. Following is turned on again to go on from a defined
    // state.
    traffic->follow();

    // Hidden, the window takes nothing; shown again, it holds the whole history.
    traffic->hide();
    // This exchange arrives while the window is hidden, so the row for it can only come from the
    // catching up when the window is shown again.
    host.views->addExchange(late);
    host.views->showTraffic();
    QCOMPARE(model->rowCount(), int(history.size()));
    QCOMPARE(model->index(model->rowCount() - 1, 0).data().toString(), trafficLine(late));

    // The saved text: the header line, then every line.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("traffic.txt"));
    traffic->saveText(path);
    // The file ends with a newline, which would give an empty last part. Skipping empty parts
    // leaves just the real lines, one more than the history for the header.
    const QStringList lines = QString::fromUtf8(contents(path)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), int(history.size()) + 1);
    QCOMPARE(lines.first(), trafficHeader());
    QCOMPARE(lines[1], trafficLine(history.at(0)));
    // Four of the time-outs are the exchange added four times above, and one is part of the
    // history fed at the start, as is the single exception.
    QCOMPARE(lines.filter(QStringLiteral("  time-out  ")).size(), 5);
    QCOMPARE(lines.filter(QStringLiteral("  exception 0x02  ")).size(), 1);

    // The counts: everything since the window was first opened, also while it was hidden.
    const TrafficCounts &counts = traffic->counts();
    // The 600 polls fed before the window was opened are not counted. The four exchanges since
    // then are, including the one that came while it was hidden.
    QCOMPARE(counts.requests(), 4);
    QCOMPARE(counts.timeOuts(), 4);
    const QString shown = traffic->findChild<QLabel *>(QStringLiteral("lblCounts"))->text();
    QVERIFY2(shown.contains(QStringLiteral("要求 4")), qPrintable(shown));
    traffic->findChild<QPushButton *>(QStringLiteral("cmdReset"))->click();
    // counts is a reference to the window's own object, so it shows the reset without being
    // fetched again.
    QCOMPARE(counts.requests(), 0);

    // The documentation's screenshot: five minutes of polling counted since the reset.
    feedPlausibleHistory(*host.views, 300, 20);
    QApplication::processEvents();
    QVERIFY(traffic->isFollowing());
    screenshot(*traffic, "traffic-view.png");
}

// With the history full, each exchange drops the oldest line: following, the list shows the
// newest lines, what is on the screen being what the list draws afresh; with lines selected, the
// same exchanges stay selected where they were, and copying gives them.
void TestViews::trafficWindowOfAFullHistory()
{
    Host host;
    const QDateTime start = QDateTime::currentDateTime();
    // Numbers the exchanges. They lie 100 ms apart and their address runs from 0 to 99 and starts
    // over, so exchange 250 is 25 s after the start with address 50. Neighbouring lines differ,
    // and a list shifted by one row is noticed.
    int next = 0;
    const auto addExchange = [&] {
        const QDateTime time = start.addMSecs(100 * next);
        host.views->addExchange({time, 0x04, quint16(next++ % 100), 31, Exchange::Outcome::Reply, 0,
                                 420, QByteArray::fromHex("040000001f"),
                                 QByteArray::fromHex("043e0001")});
    };
    const TrafficHistory &history = host.views->traffic();
    // Filled to the brim before the window opens, so that each later exchange has to push one out.
    while (history.size() < history.capacity())
        addExchange();
    host.views->showTraffic();
    TrafficWindow *traffic = host.views->trafficWindow();
    QVERIFY(QTest::qWaitForWindowExposed(traffic));
    TrafficTable *list = traffic->list();
    QAbstractItemModel *model = list->model();
    QApplication::processEvents();
    QVERIFY(traffic->isFollowing());
    // Events are processed after each exchange, so the list takes 30 separate steps of one line
    // instead of a single redraw covering them.
    for (int i = 0; i < 30; ++i) {
        addExchange();
        QApplication::processEvents();
    }
    // The row count has stopped growing: one line goes at the top for each that comes at the
    // bottom.
    QCOMPARE(model->rowCount(), int(history.capacity()));
    QCOMPARE(model->index(model->rowCount() - 1, 0).data().toString(),
             trafficLine(history.at(history.size() - 1)));
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    // The offscreen platform's grab of a window holds the window's pixels at scale factor 1.
    if (traffic->devicePixelRatioF() == 1) {
        // The list's viewport in the window's coordinates. Only this part of the two pictures is
        // compared.
        const QRect shown(list->viewport()->mapTo(traffic, QPoint()), list->viewport()->size());
        // Both pictures are brought to one pixel format, because images of different formats may
        // differ without any visible difference.
        const auto image = [&shown](const QPixmap &pixmap) {
            return pixmap.toImage().copy(shown).convertToFormat(QImage::Format_ARGB32);
        };
        // grabWindow() reads what is on the screen, the result of the scrolling so far, while
        // grab() has the widgets paint themselves anew. A strip scrolled wrongly and not repainted
        // shows up as a difference.
        QCOMPARE(image(traffic->screen()->grabWindow(traffic->winId())), image(traffic->grab()));
    }
    // The scroll bars, painted from the picture they keep, look as the style draws them, also
    // once the handle moved.
    const auto barsAsDrawn = [&] {
        for (QScrollBar *bar : {list->horizontalScrollBar(), list->verticalScrollBar()}) {
            // A standard scroll bar with the same range, page step, value and size serves as the
            // model. It is a child of the same window, to take on its look, and goes at the end of
            // each round.
            QScrollBar plain(bar->orientation(), traffic);
            plain.setRange(bar->minimum(), bar->maximum());
            plain.setPageStep(bar->pageStep());
            plain.setValue(bar->value());
            plain.resize(bar->size());
            QCOMPARE(bar->grab().toImage(), plain.grab().toImage());
        }
    };
    barsAsDrawn();

    const int rows = model->rowCount();
    // Three lines near the end but not the last ones, so they are on the screen and there are
    // newer lines below them.
    list->selectionModel()->select(
        QItemSelection(model->index(rows - 5, 0), model->index(rows - 3, 0)),
        QItemSelectionModel::ClearAndSelect);
    const QString three = traffic->selectedText();
    const QRect where = list->visualRect(model->index(rows - 5, 0));
    // Dropping the oldest line moves the selected rows up by one, from rows - 5 to rows - 6 for
    // the first. The list has to scroll by one line as well for them to stay in place before the
    // operator's eyes.
    addExchange();
    QApplication::processEvents();
    QVERIFY(!traffic->isFollowing());
    QCOMPARE(traffic->selectedText(), three);
    // The row is asked from the selection again, since its number has changed while its place on
    // the screen must not have.
    QCOMPARE(list->visualRect(list->selectionModel()->selectedRows().first()), where);
    QTest::keyClick(list, Qt::Key_End);
    QVERIFY(traffic->isFollowing());
    // rows is still right here, because a full history keeps its number of lines.
    QCOMPARE(model->index(rows - 1, 0).data().toString(),
             trafficLine(history.at(history.size() - 1)));
    // Puts one handle in the middle and the other at its end. A scroll bar still showing the
    // picture kept for the earlier positions would differ from the plain one.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    barsAsDrawn();
}

void TestViews::saveDialogsReturnAtOnce_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("outcome");
    const struct
    {
        const char *row, *window, *button, *caption, *filter;
    } saves[] = {{"trend CSV", "trend", "cmdSaveCsv", "CSV保存", "CSV (*.csv)"},
                 {"trend PNG", "trend", "cmdSavePng", "画像保存", "PNG (*.png)"},
                 {"traffic", "traffic", "cmdSave", "保存", "テキスト (*.txt)"}};
    // Each of the three save buttons gets a row for success and one for failure, six in all. The
    // outcomes that need only one window are added singly below.
    for (const auto &save : saves)
        for (const char *outcome : {"saved", "failed"})
            QTest::addRow("%s %s", save.row, outcome)
                << save.window << save.button << QString::fromUtf8(save.caption)
                << QString::fromUtf8(save.filter) << outcome;
    QTest::newRow("trend CSV cancelled") << "trend"
                                         << "cmdSaveCsv"
                                         << "CSV保存"
                                         << "CSV (*.csv)"
                                         << "cancelled";
    QTest::newRow("trend CSV over a file, replaced") << "trend"
                                                     << "cmdSaveCsv"
                                                     << "CSV保存"
                                                     << "CSV (*.csv)"
                                                     << "replaced";
    QTest::newRow("traffic over a file, kept") << "traffic"
                                               << "cmdSave"
                                               << "保存"
                                               << "テキスト (*.txt)"
                                               << "kept";
    QTest::newRow("traffic left open") << "traffic"
                                       << "cmdSave"
                                       << "保存"
                                       << "テキスト (*.txt)"
                                       << "left open";
}

// The save button opens its dialog and returns; the refreshes go on meanwhile, and the file
// chosen is written once the dialog closes, or a failure warned of.
void TestViews::saveDialogsReturnAtOnce()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QFETCH(QString, outcome);
    Host host;
    feedPlausibleHistory(*host.views, 60, 5);
    QWidget *shown = nullptr;
    if (window == QStringLiteral("trend")) {
        host.views->showTrend();
        shown = host.views->trendWindow();
    } else {
        host.views->showTraffic();
        shown = host.views->trafficWindow();
    }
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    // The click has to return with the dialog still open. If the button waited for the dialog to
    // close, the lines below could not run.
    auto *dialog =
        openedBy<QFileDialog>(shown, [&] { shown->findChild<QPushButton *>(button)->click(); });
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->nameFilters(), QStringList{filter});
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // A sample added with the dialog open has to arrive in the buffer right away, which shows that
    // saving does not hold up the refreshes.
    const qsizetype before = host.views->trendBuffer().size();
    host.views->addSample(sample(5));
    QCOMPARE(host.views->trendBuffer().size(), before + 1);
    if (outcome == QStringLiteral("left open")) {
        const QPointer<QFileDialog> left = dialog;
        delete shown; // as when the main window goes: the dialog goes with its window
        QVERIFY(!left);
        return;
    }

    QTemporaryDir dir;
    // Takes the extension from the filter: for "CSV (*.csv)" the part after the dot is "csv)", and
    // without its last character the name becomes "saved.csv".
    const QString name = QStringLiteral("saved.") + filter.section(u'.', 1).chopped(1);
    // The folder "gone" does not exist, so the file cannot be created and the save fails after the
    // dialog was accepted.
    const QString path = outcome == QStringLiteral("failed")
                             ? dir.filePath(QStringLiteral("gone/") + name)
                             : dir.filePath(name);
    const bool existing =
        outcome == QStringLiteral("replaced") || outcome == QStringLiteral("kept");
    if (existing) {
        // The three bytes mark the old file, so it can be told at the end whether it was replaced.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    if (outcome == QStringLiteral("cancelled")) {
        dialog->reject();
    } else {
        dialog->setDirectory(dir.path());
        dialog->selectFile(path);
        // Makes sure the dialog really holds this path before it is accepted. Otherwise a save
        // elsewhere would look like a failed one.
        QCOMPARE(dialog->selectedFiles(), QStringList{path});
    }
    if (outcome == QStringLiteral("failed")) {
        // The file is written as the dialog is accepted, so the warning is waited for around that
        // call, as a second box opened in the same window.
        auto *warning = openedBy<QMessageBox>(shown, [&] { save(dialog); });
        QVERIFY(warning);
        QCOMPARE(warning->windowTitle(), caption);
        QCOMPARE(warning->icon(), QMessageBox::Warning);
        QCOMPARE(warning->buttons().size(), 1);
        QVERIFY2(warning->text().startsWith(QStringLiteral("エラー：'ファイル ") +
                                            QDir::toNativeSeparators(path)),
                 qPrintable(warning->text()));
        warning->button(QMessageBox::Ok)->click();
    } else if (outcome == QStringLiteral("saved")) {
        save(dialog);
    } else if (existing) {
        // Asked without waiting, like the dialog itself: No keeps the file, Yes replaces it.
        auto *question = openedBy<QMessageBox>(shown, [&] { save(dialog); });
        QVERIFY(question);
        QCOMPARE(question->windowTitle(), caption);
        QVERIFY(question->text().contains(QDir::toNativeSeparators(path)));
        // No is the default button, so pressing Enter without reading keeps the existing file.
        QCOMPARE(question->defaultButton(), question->button(QMessageBox::No));
        question->button(outcome == QStringLiteral("kept") ? QMessageBox::No : QMessageBox::Yes)
            ->click();
    }
    QTRY_VERIFY(!shown->findChild<QDialog *>()); // the dialog and any warning are freed
    // With a file already there, its content decides: "old" may remain only if the answer was No.
    // Without one, a file with something in it may exist only for "saved", as the size of a
    // missing file is 0.
    if (existing)
        QCOMPARE(contents(path) == "old", outcome == QStringLiteral("kept"));
    else
        QCOMPARE(QFileInfo(path).size() > 0, outcome == QStringLiteral("saved"));
    QVERIFY(shown->isVisible());
}

void TestViews::logDialogReturnsAtOnce_data()
{
    // The second column is the state expected once the dialog has closed. It applies to the
    // logging and to the check mark alike. The row left open ends before that point.
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("logging");
    QTest::newRow("new file") << "new" << true;
    QTest::newRow("existing file, no question") << "existing" << true;
    QTest::newRow("cancelled") << "cancelled" << false;
    QTest::newRow("cannot open") << "failed" << false;
    QTest::newRow("left open as the window goes") << "left open" << false;
}

// 記録 opens its dialog and returns; the refreshes go on meanwhile, and logging starts, or the
// check mark goes, once the dialog closes.
void TestViews::logDialogReturnsAtOnce()
{
    QFETCH(QString, outcome);
    QFETCH(bool, logging);
    QTemporaryDir dir;
    const QString path =
        dir.filePath(outcome == QStringLiteral("failed") ? QStringLiteral("gone/log.csv")
                                                         : QStringLiteral("log.csv"));
    if (outcome == QStringLiteral("existing")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Leaves a log with two records, the header and one sample, for the new logging to
        // continue.
        file.write(csvHeader() + csvSampleRow(sample(0)));
    }
    Host host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    QSignalSpy failed(host.views, &Views::logFailed);
    QAction *log = host.item("mnuViewLog");

    // Triggering a checkable action also turns its check mark on. It therefore shows while the
    // dialog is open, although no logging has begun, and has to be taken back if nothing comes of
    // it.
    auto *dialog = openedBy<QFileDialog>(&host.window, [log] { log->trigger(); });
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("記録"));
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("CSV (*.csv)")});
    // An existing log is continued, so choosing one loses nothing and the question about
    // overwriting would be misleading.
    QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(log->isChecked());
    host.views->addSample(sample(1));
    QCOMPARE(host.views->trendBuffer().size(), 1);
    QVERIFY(!host.views->isLogging());
    if (outcome == QStringLiteral("left open"))
        return; // the main window takes the dialog and the views with it

    const bool existing =
        outcome == QStringLiteral("replaced") || outcome == QStringLiteral("kept");
    if (existing) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    if (outcome == QStringLiteral("cancelled")) {
        dialog->reject();
    } else {
        dialog->selectFile(path);
        save(dialog);
    }
    // Looks for the file dialog alone, since a log that fails to start also puts up a notice.
    QTRY_VERIFY(!host.window.findChild<QFileDialog *>());
    QCOMPARE(host.views->isLogging(), logging);
    QCOMPARE(log->isChecked(), logging);
    QCOMPARE(host.views->logFile(), logging ? path : QString());
    // Cancelling is not a failure: the check mark goes without a signal, and only a file that
    // cannot be opened is reported.
    QCOMPARE(failed.size(), outcome == QStringLiteral("failed") ? 1 : 0);
    if (logging) {
        host.views->addSample(sample(2));
        // For the existing file three records are the header, the old sample and sample 2. For a
        // new file they are the header and sample 2. Sample 1, given while the dialog was open, is
        // in neither.
        QTRY_COMPARE(readStrictCsv(contents(path)).value_or(QList<QStringList>()).size(),
                     outcome == QStringLiteral("existing") ? 3 : 2);
    }
}

// Written out instead of using Qt Test's macro so that the font can be set in between.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Set before a test creates a window, so that measured widths and screenshots rest on the same
    // font.
    QApplication::setFont(defaultWindowFont());
    TestViews test;
    // The result is the number of failed tests, so the process ends with 0 only if none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_views.moc"
