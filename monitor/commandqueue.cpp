// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandqueue.h"

#include <algorithm>
#include <QScopeGuard>

// Keeps at most one waiting command per target and runs them in turn: run() queues a command and
// starts drain() when none is active, and drain() takes from the front until nothing waits.
bool CommandQueue::waiting(Target target) const
{
    return std::ranges::any_of(waiting_,
                               [target](const Waiting &entry) { return entry.target == target; });
}

void CommandQueue::run(Target target, Command command)
{
    const auto same = std::ranges::find_if(
        waiting_, [target](const Waiting &entry) { return entry.target == target; });
    if (same != waiting_.end()) {
        // Replaced in place, so the newer value keeps the older one's turn.
        if (target.kind == Target::Relay || target.kind == Target::Output)
            same->command = std::move(command);
        return;
    }
    waiting_.push_back({target, std::move(command)});
    if (!running_)
        drain();
}

int CommandQueue::dropStale()
{
    return int(std::erase_if(waiting_, [](const Waiting &entry) {
        return entry.target.kind != Target::Settings;
    }));
}

QCoro::Task<> CommandQueue::drain()
{
    running_ = true;
    // Runs on a throw too, so the queue never stays busy.
    const auto idle = qScopeGuard([this] {
        running_ = false;
        idle_();
    });
    while (!waiting_.empty()) {
        // Removed before the await, so a new command for the same target queues afresh.
        const Command next = std::move(waiting_.front().command);
        waiting_.pop_front();
        co_await next();
    }
}
