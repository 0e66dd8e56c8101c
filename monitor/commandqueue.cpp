// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandqueue.h"

void CommandQueue::run(std::function<void()> command)
{
    waiting_.push_back(std::move(command));
    if (running_)
        return;
    running_ = true;
    struct Done
    {
        bool &running;
        ~Done() { running = false; }
    } done{running_};
    while (!waiting_.empty()) {
        const std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        next();
    }
}
