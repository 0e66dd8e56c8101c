// SPDX-License-Identifier: GPL-3.0-or-later
#include "logqueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {
constexpr auto Gathering = std::chrono::milliseconds(10);
} // namespace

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
    bool wasEmpty = false;
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->finishing || state_->lines.size() >= state_->capacity) {
            ++state_->dropped;
            return;
        }
        wasEmpty = state_->lines.empty();
        // The count of those dropped stands where they would have been; it may exceed the
        // capacity by one.
        if (state_->dropped > 0)
            state_->lines.push_back(droppedLine(std::exchange(state_->dropped, 0)));
        state_->lines.push_back(std::move(line));
    }
    // The writer waits only for an empty queue.
    if (wasEmpty)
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

// Takes every line queued at once, after a short while for more to come, so that the thread
// wakes a few times a second rather than once a line; the lines count as queued until the sink
// has returned.
void LogQueue::write(std::shared_ptr<State> state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&state] {
            return state->abandoned || !state->lines.empty() || state->finishing;
        });
        state->changed.wait_for(lock, Gathering,
                                [&state] { return state->abandoned || state->finishing; });
        if (state->abandoned || state->lines.empty())
            return;
        std::string text;
        for (const std::string &line : state->lines)
            text.append(line).push_back('\n');
        const std::size_t taken = state->lines.size();
        state->writing = true;
        lock.unlock();
        state->sink(text);
        lock.lock();
        state->lines.erase(state->lines.begin(),
                           state->lines.begin() + static_cast<std::ptrdiff_t>(taken));
        state->writing = false;
        if (state->finishing)
            state->changed.notify_all();
    }
}
