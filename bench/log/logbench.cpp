// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbench.h"

#include <QEventLoop>
#include <thread>

LogIo slowSync(std::chrono::milliseconds delay)
{
    LogIo io = LogIo::system();
    // The capture copies the real fsync before the assignment replaces it, so the wrapper does not
    // call itself. The sleep blocks whichever thread syncs.
    io.fsync = [delay, real = io.fsync](int fd) {
        std::this_thread::sleep_for(delay);
        return real(fd);
    };
    return io;
}

UiProbe::UiProbe()
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(PeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        const qint64 now = clock_.nsecsElapsed();
        // Ticks 37 ms apart give 27; a tick that comes early after a late one gives a negative
        // figure.
        latenessMs_.push_back(double(now - lastNs_) / 1e6 - PeriodMs);
        lastNs_ = now;
    });
}

void UiProbe::start()
{
    // Forgets the earlier run, so a probe can be started again.
    latenessMs_.clear();
    clock_.start();
    lastNs_ = 0;
    timer_.start();
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
