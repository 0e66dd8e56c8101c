// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Log lines handed from threads that must not wait (the simulator's serving thread, its
// program's signal wait) to a sink that may (standard output that nobody reads): they wait in
// a bounded queue for a thread of their own, which hands the sink all that wait at once. A line
// that finds the queue full is dropped and counted, and where lines were dropped the sink gets
// a line that says how many.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class LogQueue
{
public:
    // Gets one or more whole lines, each ending in a newline.
    using Sink = std::function<void(const std::string &lines)>;
    static constexpr std::size_t DefaultCapacity = 1024;

    explicit LogQueue(Sink sink, std::size_t capacity = DefaultCapacity);
    // finish(), with a short patience.
    ~LogQueue();
    LogQueue(const LogQueue &) = delete;
    LogQueue &operator=(const LogQueue &) = delete;

    // A line without its newline; never waits.
    void push(std::string line);
    // Hands the sink what is queued, waiting at most patience for it. A sink still busy then is
    // left to return on its own, and gets no more lines; it must not refer to anything the
    // caller destroys after this. Lines pushed after this are dropped.
    void finish(std::chrono::milliseconds patience);

    // The text of the line that stands for `count` dropped lines.
    static std::string droppedLine(long long count);

private:
    struct State;
    static void write(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};
