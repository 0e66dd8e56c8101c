// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The device component over Modbus/TCP (docs/protocol.md has the unit's map), framed here over
// a QTcpSocket (modbuslink.h), so that only this unit's replies count.
//
// The calls that talk to the unit are coroutines. Each wait for the unit (CallWait, in the
// component's own CallScope) suspends the call, and the thread's event loop runs on meanwhile.
// TimeOut, counted from the start of a call, bounds all of it: the name lookup, the connect
// (across every address of the name, connectrace.h) and every exchange the call makes. A call
// that runs out fails with TimedOut and says what ran out. The destructor first abandons the
// scope: every suspended call resumes at once and fails as abandoned before any member goes,
// and so does any call started after that.
//
// GetStatus reads the whole status image in one request, and every channel read is served
// from that snapshot without a request. The identification texts are read once per
// connection and kept until it closes; on a new connection GetStatus sends the first
// identification request together with the status request, so both share one round trip.
// Once the link is up, a refresh (GetStatus, the three texts, 25 channel reads) costs one
// request. SetDo writes the relays and reads them back, so GetDo then shows their new states.
//
// The link opens on first use and anew on Connect; the host name is looked up once per
// connect, off the calling thread. After a time-out, bad data or a lost link the link is
// closed, and the next call opens a fresh one; a late reply never answers a later request.
// Every reply is checked against its request, and bad data says what was wrong with it.
// A TimeOut of zero or less is kept and read back as put, but every call that would talk to
// the unit then fails at once with InvalidArgument. Bad arguments fail with InvalidArgument
// before anything is sent. Failure numbers are in failurenumbers.h.

#include "callwait.h"
#include "deviceid.h"
#include "exchange.h"
#include "failure.h"
#include "hostresolver.h"
#include "modbuslink.h"
#include "statusimage.h"
#include "zd6152.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDeadlineTimer>
#include <vector>

class ModbusZD6152 final : public ZD6152
{
public:
    // The unit id the panel puts in every request; the unit answers any.
    static constexpr int UnitId = 0xFF;
    static constexpr qint32 DefaultTimeOut = 5000;

    explicit ModbusZD6152(
        std::unique_ptr<HostResolver> resolver = std::make_unique<SystemHostResolver>());
    ~ModbusZD6152() override;
    ModbusZD6152(const ModbusZD6152 &) = delete;
    ModbusZD6152 &operator=(const ModbusZD6152 &) = delete;

    QCoro::Task<QVariant> DevInfo1() override;
    QCoro::Task<QVariant> DevInfo2() override;
    QCoro::Task<QVariant> DevInfo3() override;
    void HostIP(const QString &host) override;
    void HostPort(qint32 port) override;
    void TimeOut(qint32 milliseconds) override;
    QVariant TimeOut() override;
    QCoro::Task<> Connect() override;
    QCoro::Task<> GetStatus() override;
    QCoro::Task<> SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4) override;
    QCoro::Task<> SetAout(qint32 aout1, qint32 aout2) override;
    QCoro::Task<> SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3) override;
    QVariant GetDi(qint32 channel) override;
    QVariant GetDiCnt(qint32 channel) override;
    QVariant GetDo(qint32 channel) override;
    QVariant GetAin(qint32 channel) override;
    QVariant GetAout(qint32 channel) override;
    QVariant GetPwm(qint32 channel) override;

    // Called once for each exchange with the unit, as it ends (the traffic view).
    void setExchangeObserver(std::function<void(const Exchange &)> observer);

private:
    // Fails a call that starts once the component is being destroyed.
    void refuseWhenAbandoned() const;
    // The deadline of a call that talks to the unit, from now; checks the settings first.
    QDeadlineTimer startCall() const;
    QCoro::Task<ModbusLink *> link(QDeadlineTimer deadline);
    QCoro::Task<QList<QHostAddress>> lookUp(QDeadlineTimer deadline);
    void closeLink();
    void forgetUnit();
    // The data of the reply (after its function code), once it has come and fits the request.
    QCoro::Task<QByteArray> await(std::shared_ptr<LinkExchange> sent, QDeadlineTimer deadline);
    QCoro::Task<QByteArray> exchange(QByteArray request, QDeadlineTimer deadline);
    QCoro::Task<> write(QByteArray request, QDeadlineTimer deadline);
    QCoro::Task<> writeEach(int firstAddress, std::vector<qint32> values);
    // A read's reply data: a byte count and that many bytes.
    void checkByteCount(const QByteArray &data, int count, const QString &what);
    [[noreturn]] void failLink(const Failure &failure);
    QCoro::Task<QVariant> identification(int object);
    QCoro::Task<> readIdentification(QDeadlineTimer deadline);
    const StatusImage &status() const;
    QString unit() const;

    // The waits of the calls under way; the destructor abandons them first.
    CallScope scope_;
    std::unique_ptr<HostResolver> resolver_;
    QString host_;
    qint32 port_ = 0; // put by HostPort before the first call; 0 fails as out of range
    qint32 timeoutMs_ = DefaultTimeOut;
    std::function<void(const Exchange &)> observer_;
    std::unique_ptr<ModbusLink> link_;
    // Counts the links opened, so that a call that waited knows whether its link is still up.
    quint64 linksOpened_ = 0;
    // The first identification request, sent with the status request on a new link.
    std::shared_ptr<LinkExchange> pendingIdentification_;
    std::optional<std::array<QString, DeviceId::ObjectCount>> identification_;
    StatusImage image_;
    bool haveStatus_ = false;
    bool haveRelays_ = false;
};
