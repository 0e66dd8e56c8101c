// SPDX-License-Identifier: GPL-3.0-or-later
#include "latenessprobe.h"

LatenessProbe::LatenessProbe()
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(PeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        const qint64 now = clock_.nsecsElapsed();
        latenessMs_.push_back((now - lastNs_) / 1e6 - PeriodMs);
        lastNs_ = now;
    });
}

void LatenessProbe::start()
{
    latenessMs_.clear();
    clock_.start();
    lastNs_ = 0;
    timer_.start();
}

void LatenessProbe::stop()
{
    timer_.stop();
}
