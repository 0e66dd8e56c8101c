#pragma once

// The device component over Modbus/TCP (docs/protocol.md has the unit's map).
//
// GetStatus reads the whole status image in one request, and every channel read is served
// from that snapshot without a request. The identification texts are read once per
// connection, on the first DevInfo call after the link opens, and kept until it closes; so
// once the link is up, a refresh (GetStatus, the three texts, 25 channel reads) costs one
// request. SetDo writes the relays and reads them back, so GetDo then shows their new states.
//
// The link opens on first use and anew on Connect. TimeOut bounds a connect and each whole
// reply; a TimeOut of zero or less is kept and read back as put, but every call that would
// talk to the unit then fails at once with InvalidArgument, sending nothing. After a
// time-out, bad data or a lost link the link is closed, and the next call opens a fresh one.
// Bad arguments fail with InvalidArgument before anything is sent. Failure numbers are in
// devicefailure.h.

#include "statusimage.h"
#include "zd6152.h"

#include <memory>
#include <optional>

struct _modbus;
struct DeviceIdReply;

class ModbusZD6152 final : public ZD6152
{
public:
    // The unit id the panel puts in every request; the unit answers any.
    static constexpr int UnitId = 0xFF;
    static constexpr qint32 DefaultPort = 502;
    static constexpr qint32 DefaultTimeOut = 5000;

    ModbusZD6152();
    ~ModbusZD6152() override;
    ModbusZD6152(const ModbusZD6152 &) = delete;
    ModbusZD6152 &operator=(const ModbusZD6152 &) = delete;

    QVariant DevInfo1() override;
    QVariant DevInfo2() override;
    QVariant DevInfo3() override;
    void HostIP(const QString &host) override;
    void HostPort(qint32 port) override;
    void TimeOut(qint32 milliseconds) override;
    QVariant TimeOut() override;
    void Connect() override;
    void GetStatus() override;
    void SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4) override;
    void SetAout(qint32 aout1, qint32 aout2) override;
    void SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3) override;
    QVariant GetDi(qint32 channel) override;
    QVariant GetDiCnt(qint32 channel) override;
    QVariant GetDo(qint32 channel) override;
    QVariant GetAin(qint32 channel) override;
    QVariant GetAout(qint32 channel) override;
    QVariant GetPwm(qint32 channel) override;

private:
    struct LinkDeleter
    {
        void operator()(_modbus *link) const;
    };

    _modbus *openLink();
    void closeLink();
    void dropLink();
    void applyTimeout();
    [[noreturn]] void failExchange(int errnum);
    QString identification(int object);
    DeviceIdReply exchangeDeviceId(quint8 objectId);
    const StatusImage &status() const;

    QString host_;
    qint32 port_ = DefaultPort;
    qint32 timeoutMs_ = DefaultTimeOut;
    std::unique_ptr<_modbus, LinkDeleter> link_;
    bool open_ = false;
    quint16 transactionId_ = 0;
    std::optional<std::array<QString, 3>> identification_;
    StatusImage image_;
    bool haveStatus_ = false;
    bool haveRelays_ = false;
};
