// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The simulator program as a child process on a free loopback port, with what Linux tells
// about it: its peak and present resident size and the CPU time it used.

#include <cstdint>
#include <QProcess>
#include <QStringList>

// A loopback TCP port that is free now; the simulator binds it a moment later.
std::uint16_t freeLoopbackPort();
// User plus system CPU time of process pid so far, seconds (clock-tick resolution).
double cpuSecondsOf(qint64 pid);
// A kB figure of /proc/<pid>/status, such as "VmHWM" or "VmRSS"; -1 when there is none.
long statusKiBOf(qint64 pid, const char *field);

class SimProcess
{
public:
    // Starts the program with at most openFiles descriptors and waits until it takes
    // connections; throws std::runtime_error when it does not.
    SimProcess(const QString &program, const QStringList &arguments, unsigned openFiles);
    // Stops it with SIGTERM.
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    std::uint16_t port() const { return port_; }
    // User plus system CPU time so far, seconds (clock-tick resolution).
    double cpuSeconds() const;
    // A kB figure of /proc/<pid>/status, such as "VmHWM" or "VmRSS".
    long statusKiB(const char *field) const;
    // Its open descriptors now.
    long openDescriptors() const;

private:
    QProcess process_;
    std::uint16_t port_ = 0;
};
