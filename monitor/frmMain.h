// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: every channel of the unit in labelled groups, the relay buttons, the
// output sliders with their number boxes, the event box and the status line. It owns the
// component instance, the event socket, the polling timer and the status bar. The names
// (ZD61521, Winsock1, Text6, tmrDateGet...) are explained in docs/glossary.md.
//
// The window's behaviour is split by concern: layout and start (frmMain.cpp,
// frmMain_layout.cpp), the status refresh and polling (frmMain_refresh.cpp), the output
// commands (frmMain_output.cpp) and the settings change (frmMain_settings.cpp).
//
// Nothing waits on the UI thread, and no handler runs a nested event loop. A widget's handler
// takes the operator's action (which control, which value) and returns at once; the work that
// talks to the unit is a coroutine that co_awaits each component call, in the order its
// routine gives, while the thread's one event loop goes on running the window. Those commands
// (状態取得, the relay buttons, a slider's completed move, Setup > Environment) run one at a
// time through commands_, which keeps at most one waiting command per target. A polling tick
// that falls due while one runs is skipped. Dialogs are opened, not executed: About and the
// settings dialog hold nothing while they are open. File > Exit ends the program even with a
// call pending; destroying the window ends the call under way and every handler still
// waiting, before anything of the window goes.

#include "channelsample.h"
#include "commandqueue.h"
#include "controls.h"
#include "exchange.h"
#include "zd6152.h"

#include <array>
#include <functional>
#include <memory>
#include <QCoroTask>
#include <QMainWindow>
#include <QPointer>

class EventBox;
class EventSocket;
class Failure;
class frmAbout;
class frmSetEnv;
class KeyStore;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class Views;

class frmMain final : public QMainWindow
{
    Q_OBJECT

public:
    // endProgram ends the whole program at once (File > Exit); tests pass their own.
    frmMain(std::unique_ptr<ZD6152> component, KeyStore &keyStore, std::function<void()> endProgram,
            QWidget *parent = nullptr);
    ~frmMain() override;

    // Shows the window modal to the application; closed() says when the operator closes it.
    void showModal();

    // The views behind the 表示 menu (trend, traffic, data log).
    Views &views() const { return *views_; }
    // Starts the data log at start-up (--log FILE); a failure shows on the status line.
    void startDataLog(const QString &path);
    // One exchange with the unit, as the device component reports it, for the traffic view.
    void recordExchange(const Exchange &exchange);
    // Whether a command is under way or waiting to talk to the unit; commandsEnded() says
    // when the last one has ended.
    bool commandPending() const { return commands_.busy(); }

signals:
    // The operator closed the window: the start-up routine's showing of it has ended.
    void closed();
    // After each status refresh: the 25 values read and when GetStatus returned; or, for a
    // refresh that failed before all were read, when it failed and the failure's number and
    // text.
    void refreshed(const ChannelSample &sample);
    void refreshFailed(const QDateTime &time, qint32 number, const QString &description);
    // Each event datagram taken from the socket, in arrival order, with the time it was taken;
    // the event box shows the newest of those taken at once.
    void eventShown(const QDateTime &time, const QString &text);
    void commandsEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Lets the tests call RefreshStatus with any flag and run one polling tick.
    friend class frmMainTestAccess;

    // Layout and start.
    void buildControls();
    void buildMenus();
    void Form_Load();
    void OpenEventSocket();
    void showStatus(const QString &text);
    // The error line of a failed call. When the unit did not answer or the link failed, the
    // commands waiting behind the call are dropped, and the line says how many.
    void showFailure(const Failure &failure);
    void mnuFileEnd_Click();
    QCoro::Task<> mnuHelpAbout_Click();
    void Winsock1_DataArrival();

    // Status refresh and polling.
    void connectRefresh();
    QCoro::Task<> RefreshStatus(qint16 SetSliders);
    void cmdGet_Click();
    QCoro::Task<> ManualRefresh();
    void tmrDateGet_Timer();
    void mnuSetupTimer_Click();
    void StartPolling();

    // Output commands.
    void connectOutputs();
    void cmdDoOn_Click(int Index);
    void cmdDoOff_Click(int Index);
    QCoro::Task<> SetRelay(int Index, qint32 command);
    void Slider_Scroll(int Index);
    void Slider_Change(int Index);
    QCoro::Task<> SendOutput(int Index, qint32 position);

    // Settings change.
    void connectSettings();
    void mnuSetupEnv_Click();
    QCoro::Task<> ChangeSettings();
    QCoro::Task<> ConnectDevice();

    std::unique_ptr<ZD6152> ZD61521;
    KeyStore &keyStore_;
    std::function<void()> endProgram_;

    EventSocket *Winsock1;
    Views *views_;
    QTimer *tmrDateGet;
    // Panel 1 of sbrMain: the status line. It and the value labels are ValueLabels, so that
    // assistive technology hears what they show and is told when it changes.
    ValueLabel *sbrPanel1;

    std::array<ValueLabel *, ZD6152::AinChannels> lblAinVal;
    std::array<ValueLabel *, ZD6152::DiChannels> lblDiVal;
    std::array<ValueLabel *, ZD6152::DiChannels> lblDiCnt;
    std::array<ValueLabel *, ZD6152::DoChannels> lblDoVal;
    std::array<QPushButton *, ZD6152::DoChannels> cmdDoOn;
    std::array<QPushButton *, ZD6152::DoChannels> cmdDoOff;
    QPushButton *cmdGet;
    // Takes the keyboard focus while 状態取得 is disabled: a key pressed there commands nothing.
    QWidget *focusSink_;
    // Slider[0] is Slider1 ... Slider[4] is Slider5; Text[i] is the number box of Slider[i].
    std::array<QSlider *, ZD6152::OutputChannels> Slider;
    std::array<QLineEdit *, ZD6152::OutputChannels> Text;
    EventBox *Text6;

    QAction *mnuFileEnd;
    QAction *mnuSetupEnv;
    QAction *mnuSetupRange;
    QAction *mnuSetupTimer;
    QAction *mnuHelpAbout;

    CommandQueue commands_;
    QPointer<frmAbout> about_;
    QPointer<frmSetEnv> settingsDialog_;
    bool loaded_ = false;
    bool ending_ = false;
};
