// SPDX-License-Identifier: GPL-3.0-or-later
#include "callwait.h"

CallWait::CallWait(QDeadlineTimer deadline) : deadline_(deadline)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &loop_, [this] { wake(); });
}

CallWait::Result CallWait::until(const std::function<bool()> &done)
{
    while (!done()) {
        if (deadline_.hasExpired())
            return Result::TimedOut;
        woken_ = false;
        timer_.start(static_cast<int>(std::min<qint64>(deadline_.remainingTime(), INT_MAX)));
        loop_.exec();
        timer_.stop();
        // Only our own wake ends the loop; anything else is the program ending.
        if (!woken_)
            return Result::Abandoned;
    }
    return Result::Done;
}

void CallWait::wake()
{
    woken_ = true;
    loop_.quit();
}
