// SPDX-License-Identifier: GPL-3.0-or-later
// The panel on the real Modbus/TCP component through faults of the unit and the network:
// every refresh ends in the connect line or the error line, never in a hang, and the panel
// recovers by itself once the unit is back.

#include "basZD6152_sample01.h"
#include "failurenumbers.h"
#include "frmMain.h"
#include "modbuszd6152.h"
#include "panel.h"
#include "simulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint32 replyTimeoutMs = 300;

// A TCP listener on loopback that never reads or answers; with fill set, its accept queue is
// filled by connections nobody accepts, so a further connect is never completed.
class DeafListener
{
public:
    explicit DeafListener(bool fill)
    {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd_, reinterpret_cast<sockaddr *>(&address), length);
        listen(fd_, fill ? 0 : 16);
        getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (int i = 0; fill && i < 4; ++i) {
            const int client = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(client, reinterpret_cast<sockaddr *>(&address), length);
            fillers_.push_back(client);
        }
        // The queue is full once a completed connection waits in it (the listener reads).
        if (fill)
            QTRY_VERIFY(acceptQueued());
    }
    ~DeafListener()
    {
        for (const int client : fillers_)
            close(client);
        close(fd_);
    }
    quint16 port() const { return port_; }

private:
    bool acceptQueued() const
    {
        pollfd waiting{fd_, POLLIN, 0};
        return poll(&waiting, 1, 0) == 1;
    }

    int fd_ = -1;
    quint16 port_ = 0;
    std::vector<int> fillers_;
};

// A unit on loopback that takes every connection and never answers; it counts the
// connections, since the component opens a fresh one for each call after a time-out.
class SilentUnit
{
public:
    SilentUnit()
    {
        if (!server_.listen(QHostAddress::LocalHost))
            qFatal("no loopback port for the silent unit");
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *client = server_.nextPendingConnection())
                clients_.push_back(client);
        });
    }
    quint16 port() const { return server_.serverPort(); }
    int connections() const { return int(clients_.size()); }

private:
    QTcpServer server_;
    std::vector<QTcpSocket *> clients_; // children of server_
};

std::unique_ptr<Simulator> startUnit(unsigned port)
{
    SimulatorOptions options = quietUnitOptions();
    options.port = port;
    return std::make_unique<Simulator>(options);
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void unitRestartedMidSession();
    void unitThatNeverAnswers_data();
    void unitThatNeverAnswers();
    void exitWhileACallWaits();
    void dialogDuringACallHoldsNothing_data();
    void dialogDuringACallHoldsNothing();
    void grooveClickAgainstASlowUnit();
    void relayClicksAgainstASilentUnit();

private:
    std::unique_ptr<frmMain> openPanel(quint16 unitPort);
    QString refresh(frmMain &window);

    NoKeyStore keyStore_;
};

std::unique_ptr<frmMain> TestFaults::openPanel(quint16 unitPort)
{
    setLoopbackSettings(unitPort, replyTimeoutMs);
    auto window = std::make_unique<frmMain>(std::make_unique<ModbusZD6152>(), keyStore_, [] {});
    window->show();
    return window;
}

// Clicks "状態取得" and returns the status line it leaves.
QString TestFaults::refresh(frmMain &window)
{
    auto *button = window.findChild<QPushButton *>(QStringLiteral("cmdGet"));
    button->click();
    if (!waitIdle(window) || !button->isEnabled())
        qWarning("the refresh did not end, or left its button disabled");
    return window.findChild<QLabel *>(QStringLiteral("Panels(1)"))->text();
}

void TestFaults::unitRestartedMidSession()
{
    auto unit = startUnit(0);
    const unsigned port = unit->port();
    auto window = openPanel(quint16(port));
    QVERIFY(refresh(*window).startsWith(QStringLiteral("CONNECT ZD6152")));

    unit.reset();
    const QString outage = refresh(*window);
    QVERIFY2(outage.startsWith(QStringLiteral("エラー：")), qPrintable(outage));
    QVERIFY2(outage.endsWith(QStringLiteral("(%1)").arg(FailureNumber::ConnectionLost)) ||
                 outage.endsWith(QStringLiteral("(%1)").arg(FailureNumber::ConnectionRefused)),
             qPrintable(outage));

    unit = startUnit(port);
    unit->setAnalogInput(1, 1234);
    QVERIFY(refresh(*window).startsWith(QStringLiteral("CONNECT ZD6152")));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblAinVal(0)"))->text(),
             QStringLiteral("1234"));
}

void TestFaults::unitThatNeverAnswers_data()
{
    QTest::addColumn<bool>("fullBacklog");
    QTest::newRow("accepts, never answers") << false;
    QTest::newRow("never accepts") << true;
}

void TestFaults::unitThatNeverAnswers()
{
    QFETCH(bool, fullBacklog);
    DeafListener deaf(fullBacklog);
    auto window = openPanel(deaf.port());
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString status = refresh(*window);
        QVERIFY2(status.startsWith(QStringLiteral("エラー：")) &&
                     status.endsWith(QStringLiteral("(%1)").arg(FailureNumber::TimedOut)),
                 qPrintable(status));
    }
}

// The refresh waits on a unit that never answers, with a minute's timeout; File > Exit ends
// the program all the same, and the refresh reports that it was cut short.
void TestFaults::exitWhileACallWaits()
{
    QProcess program;
    program.start(QStringLiteral(EXIT_WHILE_PENDING_PROGRAM));
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString status = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
    QVERIFY2(status.startsWith(QStringLiteral("エラー：")) &&
                 status.contains(QStringLiteral("中断")),
             qPrintable(status));
}

void TestFaults::dialogDuringACallHoldsNothing_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("About") << "about";
    QTest::newRow("About's message box") << "message box";
    QTest::newRow("the data log's file dialog") << "file dialog";
}

// A dialog opened while a refresh waits on a silent unit: the refresh still fails by its
// deadline while the dialog is open, and the next polling tick runs.
void TestFaults::dialogDuringACallHoldsNothing()
{
    QFETCH(QString, dialog);
    SilentUnit unit;
    auto window = openPanel(unit.port());
    gInterval = 1;
    window->findChild<QAction *>(QStringLiteral("mnuSetupTimer"))->trigger();
    window->findChild<QPushButton *>(QStringLiteral("cmdGet"))->click();
    QTRY_COMPARE(unit.connections(), 1);

    if (dialog == QLatin1String("file dialog")) {
        window->findChild<QAction *>(QStringLiteral("mnuViewLog"))->trigger();
    } else {
        window->findChild<QAction *>(QStringLiteral("mnuHelpAbout"))->trigger();
        if (dialog == QLatin1String("message box"))
            QApplication::activeModalWidget()
                ->findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))
                ->click();
    }
    QWidget *open = QApplication::activeModalWidget();
    QVERIFY(open);
    if (dialog == QLatin1String("file dialog"))
        QVERIFY(qobject_cast<QFileDialog *>(open));
    else if (dialog == QLatin1String("message box"))
        QVERIFY(qobject_cast<QMessageBox *>(open));

    const auto *status = window->findChild<QLabel *>(QStringLiteral("Panels(1)"));
    QTRY_VERIFY(status->text().endsWith(QStringLiteral("(%1)").arg(FailureNumber::TimedOut)));
    QTRY_COMPARE_WITH_TIMEOUT(unit.connections(), 2, 5000);
    QCOMPARE(QApplication::activeModalWidget(), open);
    while (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
}

// One press and release on Slider2's groove while the unit takes 400 ms per reply: one page
// step, one write, and the slider stays where the step put it.
void TestFaults::grooveClickAgainstASlowUnit()
{
    SimulatorOptions options = quietUnitOptions();
    options.replyDelayMs = 400;
    Simulator unit(options);
    auto window = openPanel(quint16(unit.port()));
    auto *slider = window->findChild<QSlider *>(QStringLiteral("Slider2"));
    const QPoint groove = grooveRightOfHandle(slider);
    const qint64 before = unit.requestCount();
    QTest::mousePress(slider, Qt::LeftButton, {}, groove);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, groove, 120);
    QVERIFY(waitIdle(*window));
    QTest::qWait(1500); // several repeat periods of a slider whose button were still held
    QVERIFY(!window->commandPending());
    QCOMPARE(slider->value(), 5);
    QCOMPARE(unit.image().aout[1], 5);
    QCOMPARE(unit.requestCount() - before, 1);
}

// Thirty relay clicks while the first command waits on a silent unit: once it has failed,
// nothing that waited behind it reaches the unit.
void TestFaults::relayClicksAgainstASilentUnit()
{
    SilentUnit unit;
    auto window = openPanel(unit.port());
    for (int click = 0; click < 30; ++click)
        window->findChild<QPushButton *>(QStringLiteral("cmdDoOn(%1)").arg(click % 4))->click();
    QVERIFY(waitIdle(*window));
    const QString status = window->findChild<QLabel *>(QStringLiteral("Panels(1)"))->text();
    QVERIFY2(status.contains(QStringLiteral("(%1)").arg(FailureNumber::TimedOut)) &&
                 status.contains(QStringLiteral("待機中の操作 4 件を取り消しました")),
             qPrintable(status));
    QTest::qWait(3 * replyTimeoutMs);
    QCOMPARE(unit.connections(), 1);
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
