// SPDX-License-Identifier: GPL-3.0-or-later
#include "basZD6152_sample01.h"

#include "frmSetEnv.h"

#include <memory>

// Holds the confirmed settings as globals and fills them from the dialog, whose fields carry the
// start values in and the operator's entries out.
QString gHostIP;
qint32 gRemotePort = 0;
qint16 gInterval = 0;
qint32 gTimeOut = 0;
qint32 gEvtRcvPort = 0;

void Main(const std::function<void()> &runMainWindow, const StartValues &start)
{
    auto dialog = std::make_unique<frmSetEnv>();
    dialog->mHostIP = start.HostIP;
    dialog->mRemotePort = start.RemotePort;
    dialog->mInterval = start.Interval;
    dialog->mTimeOut = start.TimeOut;
    dialog->mEvtRcvPort = start.EvtRcvPort;
    dialog->exec();

    if (!dialog->mFlgStatus)
        return;

    gHostIP = dialog->mHostIP;
    gRemotePort = dialog->mRemotePort;
    gInterval = dialog->mInterval;
    gTimeOut = dialog->mTimeOut;
    gEvtRcvPort = dialog->mEvtRcvPort;
    // Destroyed after its fields are copied; otherwise the dialog would live until runMainWindow
    // returns.
    dialog.reset();

    runMainWindow();
}
