// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The busy pointer of the whole application for as long as the guard lives, so it is set back
// on every path out of a command, the failure path included.

#include <QApplication>

class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};
