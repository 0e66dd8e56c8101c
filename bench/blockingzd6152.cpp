// SPDX-License-Identifier: GPL-3.0-or-later
#include "blockingzd6152.h"

#include "modbuszd6152.h"
#include "awaitcall.h"

#include <QCoreApplication>

#include <exception>

BlockingZD6152::BlockingZD6152() : ForwardingZD6152(nullptr)
{
    thread_.setObjectName(QStringLiteral("BlockingZD6152"));
    worker_.moveToThread(&thread_);
    thread_.start();
    onWorker([this] { inner_ = std::make_unique<ModbusZD6152>(); });
}

BlockingZD6152::~BlockingZD6152()
{
    // The component goes on the thread it lived on; the context object comes back to the
    // caller's thread, which destroys it once the thread has ended.
    QThread *const home = QCoreApplication::instance()->thread();
    onWorker([this, home] {
        inner_.reset();
        worker_.moveToThread(home);
    });
    thread_.quit();
    thread_.wait();
}

void BlockingZD6152::onWorker(const std::function<void()> &call)
{
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        &worker_,
        [&] {
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

// These two never suspend: the call has ended on the worker before they return their task.

QCoro::Task<QVariant> BlockingZD6152::fetch(const char *, Fetch call)
{
    QVariant value;
    onWorker([&] { value = awaitCall(call()); });
    co_return value;
}

QCoro::Task<> BlockingZD6152::command(const char *, Command call)
{
    onWorker([&] { awaitCall(call()); });
    co_return;
}

void BlockingZD6152::put(const char *, const Put &call)
{
    onWorker(call);
}
