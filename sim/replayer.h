// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plays a checked data log back into the simulator from a thread of its own. Each row takes
// effect at its time after the first row's, divided by the speed: a refresh row sets the whole
// status image (and ends an outage), an event row sends its datagram, a gap row stops every
// answer until the next refresh row, a dropped row changes nothing. A write from a client
// holds until the next refresh row sets the image again. The log is read as it plays, one row
// ahead, never whole. At the end the last row's state stays, or with loop the log plays again:
// each pass lasts the log's span plus one mean row interval and starts from the first refresh
// row's values, answering.

#include "checkedlog.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

class Simulator;

struct ReplaySettings
{
    std::string name; // the log as messages name it
    double speed = 1;
    bool loop = false;
};

class Replayer
{
public:
    // Starts playing the log now and returns once its first row is in force. say receives each
    // line for the operator: the end, or a log that changed while it played.
    Replayer(Simulator &simulator, CheckedLog log, ReplaySettings settings,
             std::function<void(const std::string &)> say);
    ~Replayer();
    Replayer(const Replayer &) = delete;
    Replayer &operator=(const Replayer &) = delete;

    // Ends the playing thread; also done by the destructor.
    void stop();

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void play();
    // One pass over the log, again after the first; false when it was stopped or cannot go on.
    bool playPass(std::int64_t passOffsetMs, bool again);
    void apply(const ReplayRow &row);
    // Waits until due; false when stopped meanwhile.
    bool waitUntil(Clock::time_point due);
    // Lets the constructor return: the first row is in force, or none will be.
    void markStarted();

    Simulator &simulator_;
    CheckedLog log_;
    ReplaySettings settings_;
    std::function<void(const std::string &)> say_;
    Clock::time_point start_;
    bool answering_ = true;
    std::int64_t lastLine_ = 0;
    std::promise<void> started_;
    bool startedMarked_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
