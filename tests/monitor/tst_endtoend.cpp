// SPDX-License-Identifier: GPL-3.0-or-later
// The panel against the in-process unit simulator over loopback: the real Modbus/TCP
// component, the real event socket and real datagrams.

#include "basZD6152_sample01.h"
#include "checkedlog.h"
#include "fonts.h"
#include "frmMain.h"
#include "frmSetEnv.h"
#include "logopener.h"
#include "modbuszd6152.h"
#include "panel.h"
#include "replayer.h"
#include "simulator.h"
#include "strictcsv.h"
#include "trafficline.h"
#include "trendwindow.h"
#include "views.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(SimulatorFault)
Q_DECLARE_METATYPE(Exchange::Outcome)

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refreshFillsEveryLabelAndEventsArrive();
    void outputCommandsReachTheUnit();
    void settingsChangeConnectsToAnotherUnit();
    void trafficOfARefreshAnExceptionAndATimeOut();
    void pipelinedIdentificationAfterAFailedFirstRefresh_data();
    void pipelinedIdentificationAfterAFailedFirstRefresh();
    void replayedLogRecordsTheSame();

private:
    std::unique_ptr<Simulator> startUnit(const char *vendor, quint16 eventPort);
    std::unique_ptr<frmMain> openPanel(quint16 unitPort, qint32 timeOutMs = 3000);
    static QString text(const frmMain &window, const QString &name);

    NoKeyStore keyStore_;
    quint16 eventPort_ = 0;
};

std::unique_ptr<Simulator> TestEndToEnd::startUnit(const char *vendor, quint16 eventPort)
{
    SimulatorOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.eventAddress = "127.0.0.1";
    options.eventPort = eventPort;
    options.moving = false;
    auto unit = std::make_unique<Simulator>(options);
    unit->setIdentification({QByteArray(vendor), "ZD6152", "1.0.0"});
    return unit;
}

void TestEndToEnd::init()
{
    eventPort_ = freeUdpPort();
}

std::unique_ptr<frmMain> TestEndToEnd::openPanel(quint16 unitPort, qint32 timeOutMs)
{
    gHostIP = QStringLiteral("127.0.0.1");
    gRemotePort = unitPort;
    gInterval = 3;
    gTimeOut = timeOutMs;
    gEvtRcvPort = eventPort_;
    // Wired as the program wires it: the component reports each exchange to the window.
    auto component = std::make_unique<ModbusZD6152>();
    ModbusZD6152 &unit = *component;
    auto window = std::make_unique<frmMain>(std::move(component), keyStore_, [] {});
    unit.setExchangeObserver(
        [window = window.get()](const Exchange &exchange) { window->recordExchange(exchange); });
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the main window was not exposed");
    return window;
}

QString TestEndToEnd::text(const frmMain &window, const QString &name)
{
    if (auto *label = window.findChild<QLabel *>(name))
        return label->text();
    if (auto *box = window.findChild<QLineEdit *>(name))
        return box->text();
    return window.findChild<QPlainTextEdit *>(name)->toPlainText();
}

void TestEndToEnd::refreshFillsEveryLabelAndEventsArrive()
{
    const auto unit = startUnit("zd6152-sim", eventPort_);
    for (int c = 1; c <= 4; ++c)
        unit->setAnalogInput(c, qint16(c * 1000 - 1));
    for (int c = 1; c <= 6; ++c) {
        unit->setContactInput(c, c % 2 == 1);
        unit->setCounter(c, 100000 * c + 7);
    }
    const auto window = openPanel(unit->port());
    QTest::mouseClick(window->findChild<QPushButton *>("cmdGet"), Qt::LeftButton);
    QVERIFY(waitIdle(*window));

    const StatusImage image = unit->image();
    QCOMPARE(text(*window, "Panels(1)"),
             QStringLiteral("CONNECT ZD6152   zd6152-sim  ZD6152  1.0.0"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(text(*window, QStringLiteral("lblAinVal(%1)").arg(i)),
                 QString::number(image.ain[i]));
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(text(*window, QStringLiteral("lblDiVal(%1)").arg(i)),
                 image.di[i] ? QStringLiteral("ON") : QStringLiteral("OFF"));
        QCOMPARE(text(*window, QStringLiteral("lblDiCnt(%1)").arg(i)),
                 QString::number(image.counter[i]));
    }
    for (int i = 0; i < 4; ++i)
        QCOMPARE(text(*window, QStringLiteral("lblDoVal(%1)").arg(i)),
                 image.relay[i] ? QStringLiteral("ON") : QStringLiteral("OFF"));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(text(*window, QStringLiteral("Text%1").arg(i + 1)),
                 QString::number(image.aout[i]));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(text(*window, QStringLiteral("Text%1").arg(i + 3)), QString::number(image.pwm[i]));
    QCOMPARE(text(*window, "lblDiCnt(5)"), QStringLiteral("600007"));

    // The documentation's screenshot: the window after a refresh against the simulator.
    if (const QByteArray path = qgetenv("ZD_SCREENSHOT"); !path.isEmpty())
        QVERIFY(window->grab().save(QString::fromLocal8Bit(path)));

    unit->setContactInput(2, true);
    QTRY_VERIFY(!text(*window, "Text6").isEmpty());
    QVERIFY2(text(*window, "Text6").startsWith(QStringLiteral("DI2 ON")),
             qPrintable(text(*window, "Text6")));
}

void TestEndToEnd::outputCommandsReachTheUnit()
{
    const auto unit = startUnit("zd6152-sim", eventPort_);
    const auto window = openPanel(unit->port());

    QTest::mouseClick(window->findChild<QPushButton *>("cmdDoOn(2)"), Qt::LeftButton);
    QVERIFY(waitIdle(*window));
    QCOMPARE(unit->image().relay, (std::array<qint16, 4>{0, 0, 1, 0}));
    QCOMPARE(text(*window, "lblDoVal(2)"), QStringLiteral("ON"));
    QCOMPARE(text(*window, "lblDoVal(0)"), QStringLiteral("OFF"));

    QTest::keyClick(window->findChild<QSlider *>("Slider1"), Qt::Key_End);
    QTest::keyClick(window->findChild<QSlider *>("Slider4"), Qt::Key_PageUp);
    QVERIFY(waitIdle(*window));
    const StatusImage image = unit->image();
    QCOMPARE(image.aout, (std::array<qint16, 2>{255, 0}));
    QCOMPARE(image.pwm, (std::array<qint16, 3>{0, 5, 0}));
    QCOMPARE(text(*window, "Text1"), QStringLiteral("255"));

    QTest::mouseClick(window->findChild<QPushButton *>("cmdDoOff(2)"), Qt::LeftButton);
    QVERIFY(waitIdle(*window));
    QCOMPARE(unit->image().relay, (std::array<qint16, 4>{0, 0, 0, 0}));
    QVERIFY(text(*window, "Panels(1)").isEmpty()); // successful commands leave it alone
}

void TestEndToEnd::settingsChangeConnectsToAnotherUnit()
{
    const auto first = startUnit("first-unit", eventPort_);
    const quint16 secondEventPort = freeUdpPort();
    const auto second = startUnit("second-unit", secondEventPort);
    second->setCounter(1, 4242);
    const auto window = openPanel(first->port());
    QTest::mouseClick(window->findChild<QPushButton *>("cmdGet"), Qt::LeftButton);
    QVERIFY(waitIdle(*window));
    QVERIFY(text(*window, "Panels(1)").contains(QStringLiteral("first-unit")));

    QVERIFY(changeSettings(
        *window,
        [&](frmSetEnv &dialog) {
            dialog.findChild<QLineEdit *>("txtRmtPort")->setText(QString::number(second->port()));
            dialog.findChild<QLineEdit *>("txtEvtRcvPort")
                ->setText(QString::number(secondEventPort));
        },
        true));
    QCOMPARE(text(*window, "Panels(1)"),
             QStringLiteral("CONNECT ZD6152   second-unit  ZD6152  1.0.0"));
    QCOMPARE(gRemotePort, qint32(second->port()));

    QTest::mouseClick(window->findChild<QPushButton *>("cmdGet"), Qt::LeftButton);
    QVERIFY(waitIdle(*window));
    QCOMPARE(text(*window, "lblDiCnt(0)"), QStringLiteral("4242"));
    second->setContactInput(3, true);
    QTRY_VERIFY(text(*window, "Text6").startsWith(QStringLiteral("DI3 ON")));
}

// The traffic view's history after a refresh on a new link (the status read and the
// identification read it carries), one the unit refuses with an exception, and one it does not
// answer.
void TestEndToEnd::trafficOfARefreshAnExceptionAndATimeOut()
{
    const auto unit = startUnit("zd6152-sim", eventPort_);
    const auto window = openPanel(static_cast<quint16>(unit->port()), 300);
    const TrafficHistory &traffic = window->views().traffic();
    auto *refresh = window->findChild<QPushButton *>(QStringLiteral("cmdGet"));
    using Outcome = Exchange::Outcome;

    refresh->click();
    QVERIFY(waitIdle(*window));
    QCOMPARE(traffic.size(), 2u);
    QCOMPARE(traffic.at(0).function, 0x04);
    QCOMPARE(traffic.at(0).outcome, Outcome::Reply);
    QCOMPARE(trafficHex(traffic.at(0).request), QStringLiteral("04 00 00 00 1f"));
    QCOMPARE(traffic.at(0).reply.size(), 1 + 1 + 62);
    QCOMPARE(traffic.at(1).function, 0x2B);
    QCOMPARE(traffic.at(1).outcome, Outcome::Reply);

    unit->injectFault({SimulatorFault::Kind::Exception, 0, 2});
    refresh->click();
    QVERIFY(waitIdle(*window));
    QCOMPARE(traffic.size(), 3u);
    QCOMPARE(traffic.at(2).outcome, Outcome::Exception);
    QCOMPARE(traffic.at(2).exceptionCode, 2);
    QCOMPARE(trafficHex(traffic.at(2).reply), QStringLiteral("84 02"));

    unit->injectFault({SimulatorFault::Kind::Drop});
    refresh->click();
    QVERIFY(waitIdle(*window));
    QCOMPARE(traffic.size(), 4u);
    QCOMPARE(traffic.at(3).outcome, Outcome::TimedOut);
    QVERIFY(traffic.at(3).reply.isEmpty());
    QVERIFY(traffic.at(3).durationUs >= 250 * 1000);
    for (std::size_t i = 0; i < traffic.size(); ++i)
        QVERIFY(!trafficLine(traffic.at(i)).isEmpty());
}

void TestEndToEnd::pipelinedIdentificationAfterAFailedFirstRefresh_data()
{
    QTest::addColumn<SimulatorFault>("fault");
    QTest::addColumn<Exchange::Outcome>("statusOutcome");
    QTest::newRow("exception") << SimulatorFault{SimulatorFault::Kind::Exception, 0, 2}
                               << Exchange::Outcome::Exception;
    QTest::newRow("time-out") << SimulatorFault{SimulatorFault::Kind::Drop}
                              << Exchange::Outcome::TimedOut;
}

// The first refresh on a new link fails at its status read, by an exception or a time-out;
// the identification request that went out with it is answered all the same. The history
// holds it as soon as it was answered, in the order the exchanges ended, with its own short
// duration, and never again at a later refresh.
void TestEndToEnd::pipelinedIdentificationAfterAFailedFirstRefresh()
{
    QFETCH(SimulatorFault, fault);
    QFETCH(Exchange::Outcome, statusOutcome);
    const auto unit = startUnit("zd6152-sim", eventPort_);
    const auto window = openPanel(static_cast<quint16>(unit->port()), 300);
    const TrafficHistory &traffic = window->views().traffic();
    auto *refresh = window->findChild<QPushButton *>(QStringLiteral("cmdGet"));
    const auto endUs = [](const Exchange &exchange) {
        return exchange.started.toMSecsSinceEpoch() * 1000 + exchange.durationUs;
    };

    unit->injectFault(fault);
    refresh->click();
    QVERIFY(waitIdle(*window));
    QCOMPARE(traffic.size(), 2u);
    const bool statusFirst = traffic.at(0).function == 0x04;
    const Exchange &status = traffic.at(statusFirst ? 0 : 1);
    const Exchange &identification = traffic.at(statusFirst ? 1 : 0);
    QCOMPARE(status.function, 0x04);
    QCOMPARE(status.outcome, statusOutcome);
    QCOMPARE(identification.function, 0x2B);
    QCOMPARE(identification.outcome, Exchange::Outcome::Reply);
    QVERIFY(identification.reply.startsWith(QByteArray::fromHex("2b0e01")));
    QVERIFY(identification.started >= status.started);
    // In the order they ended (QDateTime counts milliseconds).
    QVERIFY(endUs(traffic.at(0)) <= endUs(traffic.at(1)) + 1000);
    if (statusOutcome == Exchange::Outcome::TimedOut)
        QVERIFY(identification.durationUs < status.durationUs);

    QTest::qWait(50);
    const Exchange answered = identification;
    refresh->click();
    QVERIFY(waitIdle(*window));
    QVERIFY(traffic.size() > 2);
    for (std::size_t i = 2; i < traffic.size(); ++i) {
        QVERIFY(endUs(answered) <= traffic.at(i).started.toMSecsSinceEpoch() * 1000);
        QVERIFY(traffic.at(i).outcome == Exchange::Outcome::Reply);
    }
    QCOMPARE(text(*window, "Panels(1)"),
             QStringLiteral("CONNECT ZD6152   zd6152-sim  ZD6152  1.0.0"));
}

namespace {
// A data log as the panel wrote it: its header, then its rows.
QList<QStringList> readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readStrictCsv(file.readAll()).value_or(QList<QStringList>{});
}

// The rows of one kind, as lists of the fields named.
QList<QStringList> rowsOf(const QList<QStringList> &log, const QString &kind,
                          const QStringList &fields)
{
    QList<QStringList> rows;
    if (log.isEmpty())
        return rows;
    const QStringList &header = log.first();
    for (const QStringList &row : log.mid(1)) {
        if (row.value(header.indexOf(QStringLiteral("kind"))) != kind)
            continue;
        QStringList picked;
        for (const QString &field : fields)
            picked << row.value(header.indexOf(field));
        rows << picked;
    }
    return rows;
}

// The 25 channels' names, as the log's header has them.
QStringList channelFields(const QList<QStringList> &log)
{
    return log.isEmpty() ? QStringList() : log.first().mid(1, 25);
}

// Each refresh and gap row: its kind and its time in milliseconds after the log's first row.
QList<std::pair<QString, qint64>> schedule(const QList<QStringList> &log)
{
    QList<std::pair<QString, qint64>> due;
    const QStringList &header = log.first();
    const int kind = int(header.indexOf(QStringLiteral("kind")));
    const QDateTime first = QDateTime::fromString(log.value(1).value(0), Qt::ISODateWithMs);
    for (const QStringList &row : log.mid(1))
        if (row.value(kind) == QLatin1String("refresh") || row.value(kind) == QLatin1String("gap"))
            due.append({row.value(kind),
                        first.msecsTo(QDateTime::fromString(row.value(0), Qt::ISODateWithMs))});
    return due;
}
} // namespace

// A log recorded against the moving unit, with an outage of two refreshes, is played back by
// the simulator and recorded again: the same refreshes row for row, the same events in order,
// and the outage where the first log had it.
void TestEndToEnd::replayedLogRecordsTheSame()
{
    // Far enough apart that a refresh of the replay which times out has ended before the next
    // is clicked: a time-out drops what waits behind it.
    constexpr int refreshes = 7, spacingMs = 800, timeOutMs = 300;
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.csv"));
    const QString second = dir.filePath(QStringLiteral("second.csv"));
    {
        SimulatorOptions options;
        options.port = 0;
        options.eventPort = eventPort_;
        options.seed = 7;
        Simulator unit(options);
        const auto window = openPanel(quint16(unit.port()), timeOutMs);
        window->startDataLog(first);
        auto *refresh = window->findChild<QPushButton *>(QStringLiteral("cmdGet"));
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < refreshes; ++i) {
            QTest::qWait(int(std::max<qint64>(0, i * spacingMs - clock.elapsed())));
            if (i == 3 || i == 4)
                unit.injectFault({SimulatorFault::Kind::Drop});
            refresh->click();
            QVERIFY(waitIdle(*window));
        }
    } // the log has every row once the window has gone
    const QList<QStringList> recorded = readLog(first);
    QVERIFY(!recorded.isEmpty());
    const QStringList channels = channelFields(recorded);
    QCOMPARE(rowsOf(recorded, QStringLiteral("refresh"), channels).size(), refreshes - 2);
    QCOMPARE(rowsOf(recorded, QStringLiteral("gap"), {QStringLiteral("error_number")}).size(), 2);
    QVERIFY(!rowsOf(recorded, QStringLiteral("event"), {QStringLiteral("event")}).isEmpty());

    {
        CheckedLog log = openCheckedLog(first.toStdString());
        SimulatorOptions options;
        options.port = 0;
        options.eventPort = eventPort_;
        options.moving = false;
        options.image = log.summary.firstImage;
        Simulator unit(options);
        const auto window = openPanel(quint16(unit.port()), timeOutMs);
        window->startDataLog(second);
        auto *refresh = window->findChild<QPushButton *>(QStringLiteral("cmdGet"));
        const Replayer replayer(unit, std::move(log), {"first.csv", 1, false},
                                [](const std::string &) {});
        QElapsedTimer clock;
        clock.start();
        // Each refresh a little after its row takes effect, well before the next one does.
        for (const auto &[kind, atMs] : schedule(recorded)) {
            QTest::qWait(int(std::max<qint64>(0, atMs + 100 - clock.elapsed())));
            refresh->click();
        }
        QVERIFY(waitIdle(*window));
        QTest::qWait(200); // the last events
    }
    const QList<QStringList> replayed = readLog(second);
    QVERIFY(!replayed.isEmpty());
    QCOMPARE(rowsOf(replayed, QStringLiteral("refresh"), channels),
             rowsOf(recorded, QStringLiteral("refresh"), channels));
    QCOMPARE(rowsOf(replayed, QStringLiteral("event"), {QStringLiteral("event")}),
             rowsOf(recorded, QStringLiteral("event"), {QStringLiteral("event")}));
    // The outage stands between the same refreshes: kinds in order, events left out.
    const auto kinds = [](const QList<std::pair<QString, qint64>> &rows) {
        QStringList names;
        for (const auto &row : rows)
            names << row.first;
        return names;
    };
    QCOMPARE(kinds(schedule(replayed)), kinds(schedule(recorded)));

    // The documentation's screenshot: the log recorded from the replay, opened in the trend,
    // its outage a break in the lines.
    if (const QString folder = qEnvironmentVariable("ZD_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QMainWindow host;
        auto *views = new Views(&host, host.menuBar());
        TrendWindow *opened = nullptr;
        connect(views->logOpener(), &LogOpener::opened,
                [&opened](TrendWindow *window) { opened = window; });
        views->logOpener()->open(second, &host);
        QTRY_VERIFY(opened);
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        opened->redrawNow();
        QVERIFY(opened->grab().save(
            QDir(folder).filePath(QStringLiteral("trend-replayed-outage.png"))));
    }
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setFont(defaultWindowFont()); // as the program does
    TestEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endtoend.moc"
