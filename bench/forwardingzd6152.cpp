// SPDX-License-Identifier: GPL-3.0-or-later
#include "forwardingzd6152.h"

ForwardingZD6152::ForwardingZD6152(std::unique_ptr<ZD6152> inner) : inner_(std::move(inner)) {}

QCoro::Task<QVariant> ForwardingZD6152::DevInfo1()
{
    return fetch("DevInfo1", [this] { return inner_->DevInfo1(); });
}

QCoro::Task<QVariant> ForwardingZD6152::DevInfo2()
{
    return fetch("DevInfo2", [this] { return inner_->DevInfo2(); });
}

QCoro::Task<QVariant> ForwardingZD6152::DevInfo3()
{
    return fetch("DevInfo3", [this] { return inner_->DevInfo3(); });
}

void ForwardingZD6152::HostIP(const QString &host)
{
    put("HostIP", [this, &host] { inner_->HostIP(host); });
}

void ForwardingZD6152::HostPort(qint32 port)
{
    put("HostPort", [this, port] { inner_->HostPort(port); });
}

void ForwardingZD6152::TimeOut(qint32 milliseconds)
{
    put("TimeOut(put)", [this, milliseconds] { inner_->TimeOut(milliseconds); });
}

QVariant ForwardingZD6152::TimeOut()
{
    return readSetting("TimeOut", [this] { return inner_->TimeOut(); });
}

QCoro::Task<> ForwardingZD6152::Connect()
{
    return command("Connect", [this] { return inner_->Connect(); });
}

QCoro::Task<> ForwardingZD6152::GetStatus()
{
    return command("GetStatus", [this] { return inner_->GetStatus(); });
}

// The relay values stay the caller's: the window keeps them until the call has ended.
QCoro::Task<> ForwardingZD6152::SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4)
{
    return command("SetDo",
                   [this, &do1, &do2, &do3, &do4] { return inner_->SetDo(do1, do2, do3, do4); });
}

QCoro::Task<> ForwardingZD6152::SetAout(qint32 aout1, qint32 aout2)
{
    return command("SetAout", [this, aout1, aout2] { return inner_->SetAout(aout1, aout2); });
}

QCoro::Task<> ForwardingZD6152::SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3)
{
    return command("SetPwm", [this, pwm1, pwm2, pwm3] { return inner_->SetPwm(pwm1, pwm2, pwm3); });
}

QVariant ForwardingZD6152::GetDi(qint32 channel)
{
    return readChannel("GetDi", [this, channel] { return inner_->GetDi(channel); });
}

QVariant ForwardingZD6152::GetDiCnt(qint32 channel)
{
    return readChannel("GetDiCnt", [this, channel] { return inner_->GetDiCnt(channel); });
}

QVariant ForwardingZD6152::GetDo(qint32 channel)
{
    return readChannel("GetDo", [this, channel] { return inner_->GetDo(channel); });
}

QVariant ForwardingZD6152::GetAin(qint32 channel)
{
    return readChannel("GetAin", [this, channel] { return inner_->GetAin(channel); });
}

QVariant ForwardingZD6152::GetAout(qint32 channel)
{
    return readChannel("GetAout", [this, channel] { return inner_->GetAout(channel); });
}

QVariant ForwardingZD6152::GetPwm(qint32 channel)
{
    return readChannel("GetPwm", [this, channel] { return inner_->GetPwm(channel); });
}

QCoro::Task<QVariant> ForwardingZD6152::fetch(const char *, Fetch call)
{
    return call();
}

QCoro::Task<> ForwardingZD6152::command(const char *, Command call)
{
    return call();
}

void ForwardingZD6152::put(const char *, const Put &call)
{
    call();
}

QVariant ForwardingZD6152::readSetting(const char *, const Read &call)
{
    return call();
}

QVariant ForwardingZD6152::readChannel(const char *, const Read &call)
{
    return call();
}
