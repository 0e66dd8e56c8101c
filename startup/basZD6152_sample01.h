// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Start-up: the five environment settings and Main, which asks for them and runs the main
// window. The settings are set only when the operator confirms the settings dialog and then
// live for the whole run; nothing is read from or saved to anywhere else.

#include <functional>
#include <QString>

extern QString gHostIP;    // the unit's address, handed to the component as HostIP
extern qint32 gRemotePort; // the unit's port
extern qint16 gInterval;   // polling interval, seconds
extern qint32 gTimeOut;    // start value of the reply timeout, milliseconds
extern qint32 gEvtRcvPort; // local UDP port of the event datagrams

// The defaults offered in the first settings dialog.
namespace FactoryDefault {
inline const QString HostIP = QStringLiteral("192.168.0.200");
constexpr qint32 RemotePort = 20000;
constexpr qint16 Interval = 3;
constexpr qint32 TimeOut = 5000;
constexpr qint32 EvtRcvPort = 20001;
} // namespace FactoryDefault

// The values the first settings dialog opens with: the defaults, or what the command line gave.
struct StartValues
{
    QString HostIP = FactoryDefault::HostIP;
    qint32 RemotePort = FactoryDefault::RemotePort;
    qint16 Interval = FactoryDefault::Interval;
    qint32 TimeOut = FactoryDefault::TimeOut;
    qint32 EvtRcvPort = FactoryDefault::EvtRcvPort;
};

// Shows the settings dialog with the start values. On Cancel it returns at once and nothing
// else happens; on OK it stores the settings and calls runMainWindow, which shows the main
// window modally and returns when it closes.
void Main(const std::function<void()> &runMainWindow, const StartValues &start = {});
