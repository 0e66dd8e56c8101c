// SPDX-License-Identifier: GPL-3.0-or-later
#include "logqueue.h"

#include <condition_variable>
#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

// What the writing thread shares with the queue; a thread left behind by finish() keeps it.
struct LogQueue::State
{
    Sink sink;
    std::size_t capacity;
    std::mutex mutex; // guards everything below
    std::condition_variable changed;
    std::deque<std::string> lines;
    long long dropped = 0; // since the last line queued
    bool writing = false;  // the sink has a line
    bool finishing = false;
    bool abandoned = false; // the sink gets no more lines
    std::thread thread;
};

LogQueue::LogQueue(Sink sink, std::size_t capacity) : state_(std::make_shared<State>())
{
    state_->sink = std::move(sink);
    state_->capacity = std::max<std::size_t>(capacity, 1);
    state_->thread = std::thread(&LogQueue::write, state_);
}

LogQueue::~LogQueue()
{
    finish(std::chrono::milliseconds(250));
}

std::string LogQueue::droppedLine(long long count)
{
    return std::to_string(count) + " log lines dropped: the output does not keep up";
}

void LogQueue::push(std::string line)
{
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->finishing || state_->lines.size() >= state_->capacity) {
            ++state_->dropped;
            return;
        }
        // The count of those dropped stands where they would have been; it may exceed the
        // capacity by one.
        if (state_->dropped > 0)
            state_->lines.push_back(droppedLine(std::exchange(state_->dropped, 0)));
        state_->lines.push_back(std::move(line));
    }
    state_->changed.notify_all();
}

void LogQueue::finish(std::chrono::milliseconds patience)
{
    std::unique_lock lock(state_->mutex);
    if (!state_->thread.joinable())
        return;
    if (!state_->finishing && state_->dropped > 0)
        state_->lines.push_back(droppedLine(std::exchange(state_->dropped, 0)));
    state_->finishing = true;
    state_->changed.notify_all();
    const bool drained = state_->changed.wait_for(
        lock, patience, [this] { return state_->lines.empty() && !state_->writing; });
    state_->abandoned = !drained;
    state_->changed.notify_all();
    std::thread thread = std::move(state_->thread);
    lock.unlock();
    if (drained)
        thread.join();
    else
        thread.detach();
}

void LogQueue::write(std::shared_ptr<State> state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&state] {
            return state->abandoned || !state->lines.empty() || state->finishing;
        });
        if (state->abandoned || state->lines.empty())
            return;
        const std::string line = std::move(state->lines.front());
        state->lines.pop_front();
        state->writing = true;
        lock.unlock();
        state->sink(line);
        lock.lock();
        state->writing = false;
        state->changed.notify_all();
    }
}
