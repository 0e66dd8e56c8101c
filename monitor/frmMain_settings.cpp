// SPDX-License-Identifier: GPL-3.0-or-later
// Setup > Environment: changing the connection settings while the window runs.

#include "frmMain.h"

#include "basZD6152_sample01.h"
#include "connectline.h"
#include "conversion.h"
#include "dialogfinished.h"
#include "eventsocket.h"
#include "failure.h"
#include "frmSetEnv.h"

#include <QAction>
#include <QScopeGuard>
#include <QTimer>

void frmMain::connectSettings()
{
    connect(mnuSetupEnv, &QAction::triggered, this, &frmMain::mnuSetupEnv_Click);
}

// A second choice while a settings change waits merges with it.
void frmMain::mnuSetupEnv_Click()
{
    commands_.run({CommandQueue::Target::Settings}, [this] { return ChangeSettings(); });
}

// Polling pauses while the dialog is open; the dialog is modal to the main window and holds
// nothing else. On OK the new settings are stored, the new timeout
// goes to the component, the event socket is opened again and the component is connected to
// the unit. The dialog is unloaded after OK and Cancel alike, and polling resumes if it was on.
//
// A failure ends the steps at that point, and every step before it stays in effect; the
// status line shows the error line, the dialog is still unloaded and polling resumes as after
// any other OK:
// - reading the component's timeout: the dialog is not shown, nothing changes;
// - putting the timeout: the new host, port and interval are stored, the event port is not;
// - binding the event port: the new settings and timeout are in place, the socket stays
//   closed, and the component is not connected;
// - HostIP, HostPort, Connect or an identification read: the socket is bound to the new port,
//   and no connect line is written;
// - an interval that gives no valid period: polling stays off with its check mark cleared.
//
// When the window goes while the dialog is open, the dialog is closed as by Cancel and
// nothing more happens.
QCoro::Task<> frmMain::ChangeSettings()
{
    const bool polling = mnuSetupTimer->isChecked();
    mnuSetupTimer->setChecked(false);
    tmrDateGet->stop();

    try {
        settingsDialog_ = new frmSetEnv({}, this);
        frmSetEnv &dialog = *settingsDialog_;
        const auto unload = qScopeGuard([&dialog] { dialog.deleteLater(); });
        dialog.mHostIP = gHostIP;
        dialog.mRemotePort = gRemotePort;
        dialog.mInterval = gInterval;
        dialog.mTimeOut = toInt32(ZD61521->TimeOut());
        dialog.mEvtRcvPort = gEvtRcvPort;
        dialog.open();
        co_await DialogFinished(dialog);
        if (ending_)
            co_return;
        activateWindow();
        if (dialog.mFlgStatus) {
            gHostIP = dialog.mHostIP;
            gRemotePort = dialog.mRemotePort;
            gInterval = dialog.mInterval;
            ZD61521->TimeOut(dialog.mTimeOut);
            gEvtRcvPort = dialog.mEvtRcvPort;
            Winsock1->Close();
            OpenEventSocket();
            co_await ConnectDevice();
        }
    } catch (const Failure &failure) {
        showFailure(failure);
    }

    if (polling) {
        mnuSetupTimer->setChecked(true);
        StartPolling();
    }
}

QCoro::Task<> frmMain::ConnectDevice()
{
    ZD61521->HostIP(gHostIP);
    ZD61521->HostPort(gRemotePort);
    co_await ZD61521->Connect();
    showStatus(co_await readConnectLine(*ZD61521));
}
