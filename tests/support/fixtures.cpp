// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include "basZD6152_sample01.h"

#include <QUdpSocket>

SimulatorOptions quietUnitOptions()
{
    SimulatorOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.eventPort.reset();
    options.moving = false;
    return options;
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress);
    return probe.localPort();
}

void setLoopbackSettings(quint16 unitPort, qint32 timeOutMs)
{
    gHostIP = QStringLiteral("127.0.0.1");
    gRemotePort = unitPort;
    gInterval = 3;
    gTimeOut = timeOutMs;
    gEvtRcvPort = freeUdpPort();
}
