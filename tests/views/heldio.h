// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data log's file calls with a hold in between, as a file whose write never completes:
// until release(), each write waits. What the log would see of a file system that hangs,
// without one.

#include "logwriter.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class HeldIo
{
public:
    // A held write that has not returned yet ends now; so do the later ones.
    ~HeldIo() { release(); }

    LogIo io() const
    {
        LogIo io = LogIo::system();
        io.write = [state = state_, real = io.write](int fd, const char *data, size_t size) {
            state->wait();
            return real(fd, data, size);
        };
        return io;
    }

    void release()
    {
        const std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->wake.notify_all();
    }
    // How many writes have come to the hold.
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

    std::shared_ptr<State> state_ = std::make_shared<State>();
};
