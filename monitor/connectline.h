// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The connect line on the status line: "CONNECT ZD6152   " followed by the three
// identification texts, two blanks between them.

#include <QCoroTask>
#include <QString>

class ZD6152;

QString connectLine(const QString &devInfo1, const QString &devInfo2, const QString &devInfo3);

// Reads DevInfo1, DevInfo2 and DevInfo3 in that order, each taken as text, and builds the
// line. A failed read throws, and no line is built.
QCoro::Task<QString> readConnectLine(ZD6152 &component);
