// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data log's file calls with a hold in between, as a file whose write never completes:
// while held, each write (or sync) waits until release(). What the log would see of a file
// system that hangs, without one.

#include "logwriter.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class HeldIo
{
public:
    enum Call
    {
        Write,
        Sync
    };

    explicit HeldIo(Call held = Write) : held_(held) {}
    // A held call that has not returned yet ends now; so do the later ones.
    ~HeldIo() { release(); }

    LogIo io() const
    {
        const LogIo real = LogIo::system();
        const std::shared_ptr<State> state = state_;
        const Call held = held_;
        return {[state, held, real](int fd, const char *data, size_t size) {
                    if (held == Write)
                        state->wait();
                    return real.write(fd, data, size);
                },
                [state, held, real](int fd) {
                    if (held == Sync)
                        state->wait();
                    return real.fsync(fd);
                }};
    }

    void release()
    {
        const std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->wake.notify_all();
    }
    // How many calls have come to the hold.
    int arrived() const { return state_->arrived; }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable wake;
        bool released = false;
        std::atomic<int> arrived{0};

        void wait()
        {
            ++arrived;
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return released; });
        }
    };

    Call held_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
