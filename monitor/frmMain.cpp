// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's start, File > Exit, the modal run, the event box and the status line.

#include "frmMain.h"

#include "basZD6152_sample01.h"
#include "dialogfinished.h"
#include "enterkey.h"
#include "eventbox.h"
#include "eventsocket.h"
#include "failure.h"
#include "failurenumbers.h"
#include "frmAbout.h"
#include "frmSetEnv.h"
#include "views.h"

#include <optional>
#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

frmMain::frmMain(std::unique_ptr<ZD6152> component, KeyStore &keyStore,
                 std::function<void()> endProgram, QWidget *parent)
    : QMainWindow(parent), ZD61521(std::move(component)), keyStore_(keyStore),
      endProgram_(std::move(endProgram)), Winsock1(new EventSocket(this)),
      tmrDateGet(new QTimer(this)), commands_([this] { emit commandsEnded(); })
{
    setObjectName(QStringLiteral("frmMain"));
    Winsock1->setObjectName(QStringLiteral("Winsock1"));
    tmrDateGet->setObjectName(QStringLiteral("tmrDateGet"));
    tmrDateGet->setInterval(0);

    buildControls();
    buildMenus();
    views_ = new Views(this, menuBar());
    // The trend joins a sample to the one before only while polling: it is told the period
    // polled at as each sample comes, 0 for a manual refresh with polling off.
    connect(this, &frmMain::refreshed, views_, [this](const ChannelSample &sample) {
        views_->setPollingPeriod(tmrDateGet->isActive() ? tmrDateGet->interval() : 0);
        views_->addSample(sample);
    });
    connect(this, &frmMain::refreshFailed, views_, &Views::addGap);
    connect(this, &frmMain::eventShown, views_, &Views::addEvent);
    connect(views_, &Views::logFailed, this, &frmMain::showStatus);

    connect(mnuFileEnd, &QAction::triggered, this, &frmMain::mnuFileEnd_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
    connect(Winsock1, &EventSocket::DataArrival, this, &frmMain::Winsock1_DataArrival);
    connectRefresh();
    connectOutputs();
    connectSettings();

    auto *enterKey = new EnterPressesButton(this);
    enterKey->watch(cmdGet);
    for (int i = 0; i < ZD6152::DoChannels; ++i) {
        enterKey->watch(cmdDoOn[i]);
        enterKey->watch(cmdDoOff[i]);
    }
}

// The handlers still under way end before anything of the window goes: an open dialog is
// closed as by Cancel, and the call waiting for the unit fails as abandoned.
frmMain::~frmMain()
{
    ending_ = true;
    tmrDateGet->stop();
    commands_.clear();
    for (QDialog *dialog :
         {static_cast<QDialog *>(settingsDialog_), static_cast<QDialog *>(about_)})
        if (dialog)
            dialog->reject();
    ZD61521.reset();
}

void frmMain::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
}

void frmMain::showEvent(QShowEvent *event)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QMainWindow::showEvent(event);
}

// The close box closes the window and nothing else; the start-up routine then ends its showing.
// Commands still waiting are dropped, and the one under way ends when the window goes.
void frmMain::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        commands_.clear();
        emit closed();
    }
}

// Runs once, before the window is first drawn. It says nothing to the unit: the component
// only receives its settings, and polling stays off. Each setting is put on its own, so one the
// component refuses leaves the others in place, and an event port that cannot be bound does
// not stop the window from opening: the status line shows the first failure instead.
void frmMain::Form_Load()
{
    const auto clear = [](const auto &labels) {
        for (ValueLabel *label : labels)
            label->clear();
    };
    clear(lblAinVal);
    clear(lblDiVal);
    clear(lblDiCnt);
    clear(lblDoVal);

    std::optional<Failure> first;
    const auto attempt = [&first](const auto &step) {
        try {
            step();
        } catch (const Failure &failure) {
            if (!first)
                first = failure;
        }
    };
    attempt([this] { ZD61521->HostIP(gHostIP); });
    attempt([this] { ZD61521->HostPort(gRemotePort); });
    attempt([this] { ZD61521->TimeOut(gTimeOut); });
    attempt([this] { OpenEventSocket(); });
    if (first)
        showStatus(errorLine(*first));
    cmdGet->setFocus();
}

void frmMain::OpenEventSocket()
{
    Winsock1->Protocol(EventSocket::sckUDPProtocol);
    Winsock1->Bind(gEvtRcvPort);
}

// The status line clips a text longer than the window is wide; its tool tip and its accessible
// description hold the whole text. The same text again changes nothing, and tells nothing to
// assistive technology.
void frmMain::showStatus(const QString &text)
{
    if (text == sbrPanel1->text())
        return;
    sbrPanel1->setText(text);
    sbrPanel1->setToolTip(text);
    sbrPanel1->setAccessibleDescription(text);
}

void frmMain::showFailure(const Failure &failure)
{
    QString line = errorLine(failure);
    if (FailureNumber::isLinkFailure(failure.number()))
        if (const int dropped = commands_.dropStale(); dropped > 0)
            line += QStringLiteral("　待機中の操作 %1 件を取り消しました").arg(dropped);
    showStatus(line);
}

// Ends the program at once, also while a command waits for the unit: the event loop ends, and
// the window, as it goes, abandons the call under way. Polling stops and waiting commands are
// dropped first, so nothing else runs while it winds down.
void frmMain::mnuFileEnd_Click()
{
    tmrDateGet->stop();
    commands_.clear();
    endProgram_();
}

// About is modal to the main window and the handler goes on when it closes; nothing else waits
// for it. The keyboard focus then comes back to the main window.
QCoro::Task<> frmMain::mnuHelpAbout_Click()
{
    about_ = new frmAbout(keyStore_, this);
    frmAbout &about = *about_;
    about.open();
    co_await DialogFinished(about);
    about.deleteLater();
    if (!ending_)
        activateWindow();
}

// Each datagram's text replaces the whole content of the event box: of a batch taken at once,
// the newest shows. The views get every datagram of the batch, in arrival order.
void frmMain::Winsock1_DataArrival()
{
    const QString text = Winsock1->GetData();
    Text6->showDatagram(text);
    for (const EventDatagram &datagram : Winsock1->batch())
        emit eventShown(QDateTime::fromMSecsSinceEpoch(datagram.takenMsecs, Qt::UTC),
                        datagram.text);
}

void frmMain::startDataLog(const QString &path)
{
    views_->startLog(path);
}

void frmMain::recordExchange(const Exchange &exchange)
{
    views_->addExchange(exchange);
}
