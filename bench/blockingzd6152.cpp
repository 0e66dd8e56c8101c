// SPDX-License-Identifier: GPL-3.0-or-later
#include "blockingzd6152.h"

#include "modbuszd6152.h"

#include <QCoreApplication>

#include <exception>

BlockingZD6152::BlockingZD6152()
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

QVariant BlockingZD6152::readOnWorker(QVariant (ModbusZD6152::*read)())
{
    QVariant value;
    onWorker([&] { value = (inner_.get()->*read)(); });
    return value;
}

QVariant BlockingZD6152::DevInfo1()
{
    return readOnWorker(&ModbusZD6152::DevInfo1);
}

QVariant BlockingZD6152::DevInfo2()
{
    return readOnWorker(&ModbusZD6152::DevInfo2);
}

QVariant BlockingZD6152::DevInfo3()
{
    return readOnWorker(&ModbusZD6152::DevInfo3);
}

void BlockingZD6152::HostIP(const QString &host)
{
    onWorker([&] { inner_->HostIP(host); });
}

void BlockingZD6152::HostPort(qint32 port)
{
    onWorker([&] { inner_->HostPort(port); });
}

void BlockingZD6152::Connect()
{
    onWorker([&] { inner_->Connect(); });
}

void BlockingZD6152::GetStatus()
{
    onWorker([&] { inner_->GetStatus(); });
}

void BlockingZD6152::SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4)
{
    onWorker([&] { inner_->SetDo(do1, do2, do3, do4); });
}

void BlockingZD6152::SetAout(qint32 aout1, qint32 aout2)
{
    onWorker([&] { inner_->SetAout(aout1, aout2); });
}

void BlockingZD6152::SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3)
{
    onWorker([&] { inner_->SetPwm(pwm1, pwm2, pwm3); });
}

// The calls below only read or put what the component holds. They run on the caller's thread:
// every call to the worker blocks its caller until it has returned, so the worker is idle
// whenever the caller gets here, and the two threads never touch the component at once.

void BlockingZD6152::TimeOut(qint32 milliseconds)
{
    inner_->TimeOut(milliseconds);
}

QVariant BlockingZD6152::TimeOut()
{
    return inner_->TimeOut();
}

QVariant BlockingZD6152::GetDi(qint32 channel)
{
    return inner_->GetDi(channel);
}

QVariant BlockingZD6152::GetDiCnt(qint32 channel)
{
    return inner_->GetDiCnt(channel);
}

QVariant BlockingZD6152::GetDo(qint32 channel)
{
    return inner_->GetDo(channel);
}

QVariant BlockingZD6152::GetAin(qint32 channel)
{
    return inner_->GetAin(channel);
}

QVariant BlockingZD6152::GetAout(qint32 channel)
{
    return inner_->GetAout(channel);
}

QVariant BlockingZD6152::GetPwm(qint32 channel)
{
    return inner_->GetPwm(channel);
}
