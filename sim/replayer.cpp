// SPDX-License-Identifier: GPL-3.0-or-later
#include "replayer.h"

#include "simulator.h"

#include <unistd.h>
#include <utility>

// The thread starts in the last initialiser, and thread_ is also the last member declared, so the
// mutex, the promise and the flags exist before run() uses them.
Replayer::Replayer(Simulator &simulator, CheckedLog log, ReplaySettings settings,
                   std::function<void(const std::string &)> say)
    : simulator_(simulator), log_(std::move(log)), settings_(std::move(settings)),
      say_(std::move(say)), start_(Clock::now()), thread_(&Replayer::run, this)
{
    // Released by the first applied row, or by run() when playing ended before any.
    started_.get_future().wait();
}

Replayer::~Replayer()
{
    stop();
}

// May be called again: after the first join the thread is no longer joinable. The playing thread
// itself must not call it, as it would join itself.
void Replayer::stop()
{
    if (!thread_.joinable())
        return;
    {
        // Set under the mutex, so the change cannot fall between waitUntil's look at the flag and
        // its sleep, where the wake-up would be lost.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Replayer::run()
{
    play();
    // Covers a play that applied no row; without it the constructor would wait for ever.
    markStarted();
}

void Replayer::markStarted()
{
    // A promise takes its value once and throws on a second, while apply() comes here for every
    // row. Only the playing thread touches the flag, so it needs no lock.
    if (!std::exchange(startedMarked_, true))
        started_.set_value();
}

void Replayer::play()
{
    const std::int64_t span = log_.summary.lastMs - log_.summary.firstMs;
    // Rows at 0, 1000, 2000 and 3000 ms have a span of 3000 and a mean interval of 1000, so passes
    // start 4000 ms apart. A single row gives 0, which also avoids dividing by zero.
    const std::int64_t period = log_.summary.rows > 1 ? span + span / (log_.summary.rows - 1) : 0;
    // With period 0 every pass would be due at once and the loop would spin.
    if (settings_.loop && period == 0)
        say_("replay of " + settings_.name +
             ": all its rows have one time, so it plays once and does not loop");
    for (std::int64_t pass = 0;; ++pass) {
        // False means stopped, or a failure playPass has already reported, so the closing line is
        // left out.
        if (!playPass(pass * period, pass > 0))
            return;
        if (!settings_.loop || period == 0)
            break;
    }
    say_("replay of " + settings_.name + " ended at its last row, line " +
         std::to_string(lastLine_) +
         (answering_ ? "; serving that row from now on"
                     : ", in an outage (a gap row); requests stay unanswered from now on"));
}

bool Replayer::playPass(std::int64_t passOffsetMs, bool again)
{
    try {
        // All passes share one open file, whose position the previous reading moved.
        if (::lseek(log_.file.fd(), 0, SEEK_SET) < 0)
            throw LogError("cannot read it again from its start");
        ReplayLogReader reader(log_.file.fd(), log_.summary.bytes);
        while (const auto row = reader.next()) {
            // Log time since the first row, scaled last: the row at 1000 ms in the second pass of
            // a 4000 ms period at speed 10 is due 500 ms after start_. Counting from start_ keeps
            // delays from adding up.
            const double offsetMs =
                static_cast<double>(row->timeMs - log_.summary.firstMs + passOffsetMs) /
                settings_.speed;
            const auto due = start_ + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double, std::milli>(offsetMs));
            if (!waitUntil(due))
                return false;
            // Done after the wait, so the previous pass's last state holds until this pass is due;
            // only the pass's first row gets here.
            if (std::exchange(again, false)) {
                // A new pass starts where the first did: the first refresh's values, answering.
                if (log_.summary.firstImage)
                    simulator_.setImage(*log_.summary.firstImage);
                simulator_.setAnswering(answering_ = true);
            }
            apply(*row);
        }
        // A file cut at a row's end would otherwise look like a normal end of the pass.
        if (reader.consumed() != log_.summary.bytes)
            throw LogError("it is shorter than when it was checked");
    } catch (const LogError &error) {
        say_("the log changed while it was replayed: " + logErrorText(settings_.name, error) +
             "; the replay stops after line " + std::to_string(lastLine_) +
             " and serves what it left from now on");
        return false;
    }
    return true;
}

void Replayer::apply(const ReplayRow &row)
{
    lastLine_ = row.line;
    switch (row.kind) {
    case ReplayRow::Kind::Refresh:
        simulator_.setImage(row.image);
        // After the image, so the first answer after an outage already has the new values.
        if (!answering_)
            simulator_.setAnswering(answering_ = true);
        break;
    case ReplayRow::Kind::Event:
        simulator_.sendEvent(row.text);
        break;
    case ReplayRow::Kind::Gap:
        if (answering_)
            simulator_.setAnswering(answering_ = false);
        break;
    case ReplayRow::Kind::Dropped:
        break;
    }
    // Only now is the row in force, which is what the constructor waits for.
    markStarted();
}

bool Replayer::waitUntil(Clock::time_point due)
{
    std::unique_lock lock(mutex_);
    if (Clock::now() >= due)
        return !stopping_; // behind time: no wait at all
    // wait_until returns the predicate's value: true only when stopping, false when the time has
    // come. Spurious wake-ups go back to waiting.
    return !wake_.wait_until(lock, due, [this] { return stopping_; });
}
