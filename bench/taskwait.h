// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waits for a task on the calling thread: a local event loop runs until the task has ended,
// then its value is returned or the exception it ended with is thrown again. The benchmarks'
// own calls and their stand-in components wait this way; the panel never does.

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

namespace taskwait {
// How the watched task ended, and the loop that runs until it has.
class Ending
{
public:
    void end(std::exception_ptr failure)
    {
        failure_ = std::move(failure);
        ended_ = true;
        loop_.quit();
    }
    // Runs the loop unless the task has already ended, then throws what it threw.
    void wait()
    {
        if (!ended_)
            loop_.exec();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    QEventLoop loop_;
    bool ended_ = false;
    std::exception_ptr failure_;
};

template<typename T>
QCoro::Task<> watch(QCoro::Task<T> task, Ending &ending, std::optional<T> &value)
{
    std::exception_ptr failure;
    try {
        value.emplace(co_await task);
    } catch (...) {
        failure = std::current_exception();
    }
    ending.end(failure);
}

inline QCoro::Task<> watch(QCoro::Task<> task, Ending &ending)
{
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    ending.end(failure);
}
} // namespace taskwait

template<typename T> T waitForTask(QCoro::Task<T> task)
{
    taskwait::Ending ending;
    if constexpr (std::is_void_v<T>) {
        const QCoro::Task<> watcher = taskwait::watch(std::move(task), ending);
        ending.wait();
    } else {
        std::optional<T> value;
        const QCoro::Task<> watcher = taskwait::watch(std::move(task), ending, value);
        ending.wait();
        return std::move(*value);
    }
}
