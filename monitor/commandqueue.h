// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets one of the window's commands talk to the unit at a time. A command's component calls
// wait with the event loop running, so the operator can click, move a slider or pick a menu
// item meanwhile: such a command waits here and runs after the one under way, one at a time,
// in the order given, and none is lost. A polling tick asks busy() and is skipped instead.

#include <deque>
#include <functional>

class CommandQueue
{
public:
    bool busy() const { return running_; }

    // Runs command now, or after the commands before it when one is under way.
    void run(std::function<void()> command);
    // Drops the commands still waiting; the one under way finishes.
    void clear() { waiting_.clear(); }

private:
    std::deque<std::function<void()>> waiting_;
    bool running_ = false;
};
