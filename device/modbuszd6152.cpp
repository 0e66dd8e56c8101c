#include "modbuszd6152.h"

#include "devicefailure.h"
#include "deviceid.h"
#include "eventsocket.h"
#include "framedio.h"
#include "linkfailure.h"

#include <cerrno>
#include <modbus.h>

using namespace RegisterMap;

namespace {
// The longest host text libmodbus keeps.
constexpr qsizetype MaxHostBytes = 1024;

[[noreturn]] void badArgument(const QString &description)
{
    throw Failure(description, DeviceFailure::InvalidArgument);
}

int channelIndex(qint32 channel, int count, const QString &kind)
{
    if (channel < 1 || channel > count)
        badArgument(QStringLiteral("%1のチャネル番号 %2 は 1～%3 の範囲外です")
                        .arg(kind, QString::number(channel), QString::number(count)));
    return channel - 1;
}

Failure noStatus()
{
    return Failure(
        QStringLiteral("ユニットの状態をまだ取得していません (先に GetStatus が必要です)"),
        DeviceFailure::NoStatus);
}

// An output value: -1 (unchanged) or 0 to max.
void checkOutput(qint32 value, qint32 max, const QString &kind, int channel)
{
    if (value != -1 && (value < 0 || value > max))
        badArgument(
            QStringLiteral("%1 %2 の値 %3 は 0～%4 (変更なしは -1) の範囲外です")
                .arg(kind, QString::number(channel), QString::number(value), QString::number(max)));
}
} // namespace

void ModbusZD6152::LinkDeleter::operator()(_modbus *link) const
{
    modbus_close(link);
    modbus_free(link);
}

ModbusZD6152::ModbusZD6152() = default;
ModbusZD6152::~ModbusZD6152() = default;

QVariant ModbusZD6152::DevInfo1()
{
    return identification(0);
}

QVariant ModbusZD6152::DevInfo2()
{
    return identification(1);
}

QVariant ModbusZD6152::DevInfo3()
{
    return identification(2);
}

void ModbusZD6152::HostIP(const QString &host)
{
    if (host != host_)
        dropLink();
    host_ = host;
}

void ModbusZD6152::HostPort(qint32 port)
{
    if (port != port_)
        dropLink();
    port_ = port;
}

void ModbusZD6152::TimeOut(qint32 milliseconds)
{
    timeoutMs_ = milliseconds;
    if (open_ && timeoutMs_ > 0)
        applyTimeout();
}

QVariant ModbusZD6152::TimeOut()
{
    return timeoutMs_;
}

void ModbusZD6152::Connect()
{
    closeLink();
    openLink();
}

void ModbusZD6152::GetStatus()
{
    _modbus *link = openLink();
    StatusRegisterBlock registers{};
    const int count =
        modbus_read_input_registers(link, StatusFirst, StatusRegisters, registers.data());
    if (count < 0)
        failExchange(errno);
    const std::optional<StatusImage> image = decodeStatusImage(registers.data(), count);
    if (!image)
        failExchange(EMBBADDATA);
    image_ = *image;
    haveStatus_ = true;
    haveRelays_ = true;
}

void ModbusZD6152::SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4)
{
    const std::array<qint32, DoChannels> relays{do1, do2, do3, do4};
    for (int i = 0; i < DoChannels; ++i)
        if (relays[i] < -1 || relays[i] > 1)
            badArgument(QStringLiteral("リレー %1 の値 %2 は 1 (ON)、0 (OFF)、-1 (変更なし) のど"
                                       "れでもありません")
                            .arg(QString::number(i + 1), QString::number(relays[i])));
    _modbus *link = openLink();
    for (int i = 0; i < DoChannels; ++i)
        if (relays[i] != -1 && modbus_write_bit(link, RelayCoilFirst + i, relays[i]) < 0)
            failExchange(errno);
    std::array<quint8, DoChannels> states{};
    const int count = modbus_read_bits(link, RelayCoilFirst, DoChannels, states.data());
    if (count < 0)
        failExchange(errno);
    if (count != DoChannels)
        failExchange(EMBBADDATA);
    image_.relay = states;
    haveRelays_ = true;
}

void ModbusZD6152::SetAout(qint32 aout1, qint32 aout2)
{
    const std::array<qint32, AoutChannels> values{aout1, aout2};
    for (int i = 0; i < AoutChannels; ++i)
        checkOutput(values[i], AoutMax, QStringLiteral("アナログ出力"), i + 1);
    if (std::ranges::all_of(values, [](qint32 value) { return value == -1; }))
        return;
    _modbus *link = openLink();
    for (int i = 0; i < AoutChannels; ++i)
        if (values[i] != -1 && modbus_write_register(link, AoutHoldingFirst + i, values[i]) < 0)
            failExchange(errno);
}

void ModbusZD6152::SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3)
{
    const std::array<qint32, PwmChannels> values{pwm1, pwm2, pwm3};
    for (int i = 0; i < PwmChannels; ++i)
        checkOutput(values[i], PwmMax, QStringLiteral("PWM 出力"), i + 1);
    if (std::ranges::all_of(values, [](qint32 value) { return value == -1; }))
        return;
    _modbus *link = openLink();
    for (int i = 0; i < PwmChannels; ++i)
        if (values[i] != -1 && modbus_write_register(link, PwmHoldingFirst + i, values[i]) < 0)
            failExchange(errno);
}

QVariant ModbusZD6152::GetDi(qint32 channel)
{
    const int index = channelIndex(channel, DiChannels, QStringLiteral("接点入力"));
    return qint32(status().di[index]);
}

QVariant ModbusZD6152::GetDiCnt(qint32 channel)
{
    const int index = channelIndex(channel, DiChannels, QStringLiteral("カウンタ"));
    return status().counter[index];
}

QVariant ModbusZD6152::GetDo(qint32 channel)
{
    const int index = channelIndex(channel, DoChannels, QStringLiteral("リレー"));
    if (!haveRelays_)
        throw noStatus();
    return qint32(image_.relay[index]);
}

QVariant ModbusZD6152::GetAin(qint32 channel)
{
    const int index = channelIndex(channel, AinChannels, QStringLiteral("アナログ入力"));
    return qint32(status().ain[index]);
}

QVariant ModbusZD6152::GetAout(qint32 channel)
{
    const int index = channelIndex(channel, AoutChannels, QStringLiteral("アナログ出力"));
    return qint32(status().aout[index]);
}

QVariant ModbusZD6152::GetPwm(qint32 channel)
{
    const int index = channelIndex(channel, PwmChannels, QStringLiteral("PWM 出力"));
    return qint32(status().pwm[index]);
}

_modbus *ModbusZD6152::openLink()
{
    if (timeoutMs_ <= 0)
        badArgument(QStringLiteral("応答タイムアウト %1 ミリ秒では通信できません (1 以上を設定して"
                                   "ください)")
                        .arg(timeoutMs_));
    if (open_)
        return link_.get();
    if (host_.isEmpty())
        badArgument(QStringLiteral("ユニットのホストが設定されていません"));
    const QByteArray host = host_.toUtf8();
    if (host.contains('\0') || host.size() > MaxHostBytes)
        badArgument(QStringLiteral("ホスト名 %1 は使えません").arg(host_));
    if (port_ < 1 || port_ > 65535)
        badArgument(QStringLiteral("ポート番号 %1 は 1～65535 の範囲外です").arg(port_));
    if (!link_) {
        link_.reset(modbus_new_tcp_pi(host.constData(), QByteArray::number(port_).constData()));
        if (!link_)
            badArgument(QStringLiteral("ユニット %1 には接続できません: %2")
                            .arg(unitAddress(host_, port_),
                                 QString::fromLocal8Bit(modbus_strerror(errno))));
        modbus_set_error_recovery(link_.get(), MODBUS_ERROR_RECOVERY_NONE);
        modbus_set_slave(link_.get(), UnitId);
    }
    applyTimeout();
    if (modbus_connect(link_.get()) < 0)
        throw connectFailure(errno, host_, port_, timeoutMs_);
    open_ = true;
    return link_.get();
}

void ModbusZD6152::closeLink()
{
    if (open_)
        modbus_close(link_.get());
    open_ = false;
    identification_.reset();
}

void ModbusZD6152::dropLink()
{
    closeLink();
    link_.reset();
}

void ModbusZD6152::applyTimeout()
{
    // The response timeout also bounds the connect; with the byte timeout off it bounds the
    // whole reply rather than the gap between two bytes.
    modbus_set_response_timeout(link_.get(), static_cast<uint32_t>(timeoutMs_ / 1000),
                                static_cast<uint32_t>(timeoutMs_ % 1000) * 1000);
    modbus_set_byte_timeout(link_.get(), 0, 0);
}

void ModbusZD6152::failExchange(int errnum)
{
    Failure failure = exchangeFailure(errnum, unitAddress(host_, port_), timeoutMs_);
    if (!keepsLink(errnum))
        closeLink();
    throw failure;
}

QString ModbusZD6152::identification(int object)
{
    if (!identification_) {
        openLink();
        DeviceIdObjects objects;
        std::array<bool, DeviceId::ObjectCount> seen{};
        quint8 next = 0;
        for (int round = 0; round < DeviceId::ObjectCount; ++round) {
            const DeviceIdReply reply = exchangeDeviceId(next);
            for (const auto &[id, value] : reply.objects)
                if (id < DeviceId::ObjectCount) {
                    objects[id] = value;
                    seen[id] = true;
                }
            if (!reply.moreFollows)
                break;
            if (reply.nextObjectId <= next || reply.nextObjectId >= DeviceId::ObjectCount)
                failExchange(EMBBADDATA);
            next = reply.nextObjectId;
        }
        if (!std::ranges::all_of(seen, [](bool present) { return present; }))
            failExchange(EMBBADDATA);
        identification_.emplace();
        for (int i = 0; i < DeviceId::ObjectCount; ++i)
            (*identification_)[i] = datagramText(objects[i]);
    }
    return (*identification_)[object];
}

DeviceIdReply ModbusZD6152::exchangeDeviceId(quint8 objectId)
{
    const int socket = modbus_get_socket(link_.get());
    const quint16 transaction = ++transactionId_;
    const Deadline deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    if (const int error =
            sendFrame(socket, deviceIdRequest(transaction, UnitId, DeviceId::BasicStream, objectId),
                      deadline))
        failExchange(error);
    QByteArray frame;
    if (const int error = receiveFrame(socket, frame, deadline))
        failExchange(error);
    DeviceIdReply reply = parseDeviceIdReply(frame, transaction, UnitId, DeviceId::BasicStream);
    if (reply.kind == DeviceIdReply::Kind::Exception)
        throw deviceExceptionFailure(reply.exceptionCode);
    if (reply.kind == DeviceIdReply::Kind::Malformed)
        failExchange(EMBBADDATA);
    return reply;
}

const StatusImage &ModbusZD6152::status() const
{
    if (!haveStatus_)
        throw noStatus();
    return image_;
}
