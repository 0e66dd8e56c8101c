// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a device call to its end for a test: a local event loop turns until the call's task
// has finished, then its value comes back or its failure is thrown here. Tests may nest event
// loops this way; the panel never does, it co_awaits its calls.

#include <exception>
#include <optional>
#include <QCoroTask>
#include <QEventLoop>

namespace awaitcall {
// The loop a call is awaited in, and how the call ended.
struct Finish
{
    QEventLoop loop;
    bool finished = false;
    std::exception_ptr failure;

    void end()
    {
        finished = true;
        loop.quit();
    }
    // Turns the loop until the call has ended (again, should the application's exit leave it).
    void wait()
    {
        while (!finished)
            loop.exec();
        if (failure)
            std::rethrow_exception(failure);
    }
};

template<typename T>
QCoro::Task<> settleValue(QCoro::Task<T> task, Finish *finish, std::optional<T> *value)
{
    try {
        value->emplace(co_await task);
    } catch (...) {
        finish->failure = std::current_exception();
    }
    finish->end();
}

inline QCoro::Task<> settle(QCoro::Task<> task, Finish *finish)
{
    try {
        co_await task;
    } catch (...) {
        finish->failure = std::current_exception();
    }
    finish->end();
}
} // namespace awaitcall

template<typename T> T awaitCall(QCoro::Task<T> task)
{
    awaitcall::Finish finish;
    std::optional<T> value;
    const QCoro::Task<> settling = awaitcall::settleValue(std::move(task), &finish, &value);
    finish.wait();
    return std::move(*value);
}

inline void awaitCall(QCoro::Task<> task)
{
    awaitcall::Finish finish;
    const QCoro::Task<> settling = awaitcall::settle(std::move(task), &finish);
    finish.wait();
}
