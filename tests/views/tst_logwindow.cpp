// SPDX-License-Identifier: GPL-3.0-or-later
// A data log opened in a trend window of its own, from the trend window's 記録を開く: a log the
// panel wrote shows what the live trend showed, its outage as a break in the lines and its
// events as marks, and takes no live samples; a log the reader refuses shows where and what,
// and opens nothing. With ZD_SCREENSHOT_DIR=<folder> in the environment the test also saves
// docs/trend-opened-log.png there.

#include "fonts.h"
#include "logopener.h"
#include "openedby.h"
#include "plausibleunit.h"
#include "trendchartview.h"
#include "trendcolors.h"
#include "trendwindow.h"
#include "viewshost.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

class TestLogWindow : public QObject
{
    Q_OBJECT

private slots:
    void aRecordedLogShowsWhatTheTrendShowed();
    void aRefusedLogSaysWhereAndOpensNothing_data();
    void aRefusedLogSaysWhereAndOpensNothing();
    void aStoppedReadingOpensNothing();
};

namespace {
// Where a time is drawn in chart, and the rows of its plot area, in chart's pixels.
struct PlotPixels
{
    const TrendChartView *chart;
    TrendGrid grid;
    QRect area;

    PlotPixels(const TrendChartView *view, const TrendSpan &span) : chart(view)
    {
        const QRectF plot = view->chart()->plotArea();
        grid = TrendGrid::spanning(span.from, span.to, int(plot.width()));
        const QPoint topLeft = view->viewport()->mapTo(
            view, view->mapFromScene(view->chart()->mapToScene(plot.topLeft())));
        area = QRect(topLeft, QSize(int(plot.width()), int(plot.height())));
    }
    int x(qint64 msecs) const { return area.left() + int(std::floor(grid.position(msecs))); }
};

// The colours in column x of the plot area.
QSet<QRgb> colorsIn(const QImage &image, const PlotPixels &plot, int x)
{
    QSet<QRgb> colors;
    for (int y = plot.area.top(); y <= plot.area.bottom(); ++y)
        colors.insert(image.pixel(x, y) & 0xffffff);
    return colors;
}

// The file at path chosen in the open dialog, as the operator types its name and opens it.
void choose(QFileDialog *dialog, const QString &path)
{
    dialog->setDirectory(QFileInfo(path).absolutePath());
    dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
        ->setText(QFileInfo(path).fileName());
    QCOMPARE(dialog->selectedFiles(), QStringList{path});
    static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept is not public
}

QList<TrendWindow *> logWindows(const Host &host)
{
    QList<TrendWindow *> windows;
    for (TrendWindow *window : host.window.findChildren<TrendWindow *>())
        if (window->isReadOnly())
            windows.append(window);
    return windows;
}
} // namespace

// Twenty minutes polled once a second, with a two-minute outage and the contact inputs' events,
// logged by the views themselves, then opened from the trend window by its access key.
void TestLogWindow::aRecordedLogShowsWhatTheTrendShowed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.csv"));
    Host host;
    QVERIFY(host.views->startLog(path));
    feedPlausibleHistory(*host.views, 20 * 60, 120);
    host.views->stopLog();
    QTRY_VERIFY(host.views->dataLog().writerFinished());
    const TrendBuffer &live = host.views->trendBuffer();
    QVERIFY(live.events().size() > 5);

    host.views->showTrend();
    TrendWindow *trend = host.views->trendWindow();
    QVERIFY(QTest::qWaitForWindowActive(trend));
    auto *open = trend->findChild<QPushButton *>(QStringLiteral("cmdOpenLog"));
    QCOMPARE(open->text(), QStringLiteral("記録を開く(&O)..."));
    // The access key clicks the button as a click does, from the event loop.
    QTest::keyClick(trend, Qt::Key_O, Qt::AltModifier);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = trend->findChild<QFileDialog *>()));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("記録を開く"));
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("CSV (*.csv)")});
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    QCOMPARE(QDir(dialog->directory()).absolutePath(), QDir(documents).absolutePath());
    QSignalSpy opened(host.views->logOpener(), &LogOpener::opened);
    choose(dialog, path);
    QTRY_COMPARE(opened.size(), 1);
    auto *window = opened.first().first().value<TrendWindow *>();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Read-only, named after the file, over the whole log, with what the live trend holds.
    QCOMPARE(window->windowTitle(), QStringLiteral("トレンド - 記録 site.csv"));
    QVERIFY(window->isReadOnly());
    QVERIFY(!window->isFollowing());
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("cmdFollow"))->isVisible());
    QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("cmdPause"))->isVisible());
    const QString note = window->findChild<QLabel *>(QStringLiteral("lblNote"))->text();
    QVERIFY2(note.contains(QDir::toNativeSeparators(path)), qPrintable(note));
    const TrendBuffer &shown = window->buffer();
    QCOMPARE(shown.size(), live.size());
    for (qsizetype i = 0; i < live.size(); ++i) {
        QCOMPARE(shown.at(i).msecs, live.at(i).msecs);
        QCOMPARE(shown.at(i).gap, live.at(i).gap);
        QCOMPARE(shown.at(i).joined, live.at(i).joined);
        if (!live.at(i).gap)
            QCOMPARE(shown.at(i).values, live.at(i).values);
    }
    QCOMPARE(shown.events().size(), live.events().size());
    for (qsizetype i = 0; i < live.events().size(); ++i) {
        QCOMPARE(shown.events().at(i).msecs, live.events().at(i).msecs);
        QCOMPARE(shown.events().at(i).text, live.events().at(i).text);
    }
    QCOMPARE(window->span().from, shown.at(0).msecs);
    QCOMPARE(window->span().to, std::max(shown.newest().msecs, shown.events().newest().msecs));

    // The outage breaks the lines: inside it no line is drawn, beside it they are. Each event
    // is a mark at the top of the plot, with its text in the tool tip.
    qsizetype gap = 0;
    while (!shown.at(gap).gap)
        ++gap;
    TrendChartView *analog = window->charts()[0];
    window->redrawNow(); // for the plot area as laid out now, which the columns below assume
    const PlotPixels plot(analog, window->span());
    const QImage image = analog->grab().toImage();
    QCOMPARE(image.size(), analog->size()); // at scale factor 1, where the pixels are the widget's
    QSet<QRgb> lineColors;
    for (const TrendSeries &series : analog->series())
        lineColors.insert(series.color.rgb() & 0xffffff);
    const int before = plot.x(shown.at(gap - 1).msecs), after = plot.x(shown.at(gap + 1).msecs);
    QVERIFY(after - before > 20);
    for (int x = before + 3; x < after - 3; ++x)
        QVERIFY2(!colorsIn(image, plot, x).intersects(lineColors), qPrintable(QString::number(x)));
    QVERIFY(colorsIn(image, plot, before - 2).intersects(lineColors));
    QVERIFY(colorsIn(image, plot, after + 2).intersects(lineColors));
    for (qsizetype i = 0; i < shown.events().size(); ++i) {
        const TrendEvent &event = shown.events().at(i);
        const int x = plot.x(event.msecs);
        if (x < plot.area.left())
            continue; // at the first sample, just before the first column
        QCOMPARE(image.pixel(x, plot.area.top() + 1) & 0xffffff, trendEventColor);
        QVERIFY(analog->eventsAt(QPointF(x + 0.5, plot.area.center().y())).contains(event.text));
    }
    screenshot(*window, "trend-opened-log.png");

    // Live samples go to the live trend only.
    const TrendSpan span = window->span();
    ChannelSample next{QDateTime::fromMSecsSinceEpoch(live.newest().msecs + 1000),
                       live.newest().values};
    host.views->addSample(next);
    QApplication::processEvents();
    QCOMPARE(live.newest().msecs, next.time.toMSecsSinceEpoch());
    QCOMPARE(shown.size(), live.size() - 1);
    QCOMPARE(window->span().to, span.to);
    QTest::keyClick(window, Qt::Key_End);
    QCOMPARE(window->span().to, span.to);

    // Its image saves with the file's name in the heading and the events in the legend.
    const QString png = dir.filePath(QStringLiteral("log.png"));
    window->savePng(png);
    const QImage saved(png);
    const QWidget *charts = window->findChild<QWidget *>(QStringLiteral("charts"));
    bool legendHasEvents = false;
    for (int y = 0; y < saved.height() && !legendHasEvents; ++y)
        for (int x = charts->width(); x < saved.width(); ++x)
            legendHasEvents |= (saved.pixel(x, y) & 0xffffff) == trendEventColor;
    QVERIFY(legendHasEvents);

    // Several can be open: the same log again, from the log's own window.
    dialog = openedBy<QFileDialog>(window, [window] {
        window->findChild<QPushButton *>(QStringLiteral("cmdOpenLog"))->click();
    });
    QVERIFY(dialog);
    QCOMPARE(QDir(dialog->directory()).absolutePath(), QDir(dir.path()).absolutePath());
    choose(dialog, path);
    QTRY_COMPARE(opened.size(), 2);
    QCOMPARE(logWindows(host).size(), 2);
    QVERIFY(window->isVisible());
    QVERIFY(trend->isVisible());
}

void TestLogWindow::aRefusedLogSaysWhereAndOpensNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    const QByteArray header =
        "time,ain1,ain2,ain3,ain4,di1,di2,di3,di4,di5,di6,cnt1,cnt2,cnt3,cnt4,cnt5,cnt6,do1,do2,"
        "do3,do4,aout1,aout2,pwm1,pwm2,pwm3,event,kind,error_number,error_text,dropped\r\n";
    const QByteArray row = "2026-12-31T09:30:00.000+09:00,1,2,3,4,0,0,0,0,0,0,1,2,3,4,5,6,0,0,0,"
                           "0,0,0,0,0,0,,refresh,,,\r\n";
    QByteArray outOfRange = row;
    outOfRange.replace(",1,2,3,4,", ",1,2,32768,4,");
    QTest::newRow("a value outside its range")
        << header + row + outOfRange << ":3:35: ain3: 32768 is outside its range, -32768 to 32767";
    QTest::newRow("not a log") << QByteArray("name\r\n")
                               << ":1:1: not a panel log: the header's column 1 is \"name\" "
                                  "where a panel log has \"time\"";
    QTest::newRow("no such file") << QByteArray() << ": cannot open it: No such file or directory";
}

void TestLogWindow::aRefusedLogSaysWhereAndOpensNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.csv"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    Host host;
    host.views->showTrend();
    TrendWindow *trend = host.views->trendWindow();
    QVERIFY(QTest::qWaitForWindowExposed(trend));
    QSignalSpy opened(host.views->logOpener(), &LogOpener::opened);
    host.views->logOpener()->open(path, trend);
    QTRY_VERIFY(trend->findChild<QMessageBox *>());
    auto *box = trend->findChild<QMessageBox *>();
    QCOMPARE(box->windowTitle(), QStringLiteral("記録を開く"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->windowModality(), Qt::WindowModal); // opened, not run in a loop of its own
    QVERIFY2(box->text().contains(QDir::toNativeSeparators(path) + message),
             qPrintable(box->text()));
    box->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!trend->findChild<QMessageBox *>());
    QCOMPARE(opened.size(), 0);
    QVERIFY(logWindows(host).isEmpty());
}

// The progress dialog's 中止 ends the reading: no window opens and nothing is said.
void TestLogWindow::aStoppedReadingOpensNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.csv"));
    Host host;
    QVERIFY(host.views->startLog(path));
    feedPlausibleHistory(*host.views, 600, 0);
    host.views->stopLog();
    QTRY_VERIFY(host.views->dataLog().writerFinished());
    host.views->showTrend();
    TrendWindow *trend = host.views->trendWindow();
    QVERIFY(QTest::qWaitForWindowExposed(trend));
    QSignalSpy opened(host.views->logOpener(), &LogOpener::opened);
    host.views->logOpener()->open(path, trend);
    auto *progress = trend->findChild<QProgressDialog *>();
    QVERIFY(progress);
    QVERIFY(!progress->isModal());
    QCOMPARE(progress->findChild<QPushButton *>()->text(), QStringLiteral("中止"));
    progress->findChild<QPushButton *>()->click();
    // Long enough for the reading to have ended, had it gone on.
    QTest::qWait(500);
    QCOMPARE(opened.size(), 0);
    QVERIFY(!trend->findChild<QMessageBox *>());
    QVERIFY(!trend->findChild<QProgressDialog *>());
    QVERIFY(logWindows(host).isEmpty());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont());
    qRegisterMetaType<TrendWindow *>();
    TestLogWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logwindow.moc"
