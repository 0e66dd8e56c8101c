// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's commands that talk to the unit, one at a time. A handler hands its command
// here and returns at once; the command runs now, or after the one under way. The queue keeps
// the operator's latest intent and stays small: a command for a target that already has one
// waiting replaces it (a relay or output channel: the newer value wins) or merges with it (a
// refresh only reads, a settings change opens one dialog). A polling tick asks busy() and is
// skipped instead of waiting.

#include <deque>
#include <functional>
#include <QCoroTask>

class CommandQueue
{
public:
    // What a command acts on. Waiting commands for the same target are merged or replaced.
    struct Target
    {
        enum Kind
        {
            Refresh,
            Settings,
            Relay,  // channel: relay index
            Output, // channel: slider index
        } kind;
        int channel = 0;
        bool operator==(const Target &) const = default;
    };
    using Command = std::function<QCoro::Task<>()>;

    // idle runs each time the last waiting command has ended.
    explicit CommandQueue(std::function<void()> idle) : idle_(std::move(idle)) {}
    CommandQueue(const CommandQueue &) = delete;
    CommandQueue &operator=(const CommandQueue &) = delete;

    bool busy() const { return running_; }
    bool waiting(Target target) const;

    // Runs command now, or after the commands before it when one is under way.
    void run(Target target, Command command);
    // Drops the waiting commands that talk to the unit on their own: every one but a settings
    // change, which opens its dialog first. Returns how many were dropped.
    int dropStale();
    // Drops every waiting command; the one under way finishes.
    void clear() { waiting_.clear(); }

private:
    struct Waiting
    {
        Target target;
        Command command;
    };

    QCoro::Task<> drain();

    std::function<void()> idle_;
    std::deque<Waiting> waiting_;
    bool running_ = false;
};
