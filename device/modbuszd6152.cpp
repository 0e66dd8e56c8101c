// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbuszd6152.h"

#include "callwait.h"
#include "eventsocket.h"
#include "failurenumbers.h"
#include "linkfailure.h"

#include <QAbstractSocket>
#include <QModbusReply>
#include <QModbusTcpClient>
#include <QPointer>
#include <QScopeGuard>
#include <QtEndian>

using namespace RegisterMap;

namespace {
// The longest host text accepted.
constexpr qsizetype MaxHostBytes = 1024;

[[noreturn]] void badArgument(const QString &description)
{
    throw Failure(description, FailureNumber::InvalidArgument);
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
        FailureNumber::NoStatus);
}

// An output value: -1 (unchanged) or 0 to max.
void checkOutput(qint32 value, qint32 max, const QString &kind, int channel)
{
    if (value != -1 && (value < 0 || value > max))
        badArgument(
            QStringLiteral("%1 %2 の値 %3 は 0～%4 (変更なしは -1) の範囲外です")
                .arg(kind, QString::number(channel), QString::number(value), QString::number(max)));
}

QModbusRequest identificationRequest(quint8 objectId)
{
    return QModbusRequest(QModbusPdu::EncapsulatedInterfaceTransport,
                          deviceIdRequestData(DeviceId::BasicStream, objectId));
}

// The reply's data must be a byte count followed by exactly that many bytes.
bool hasByteCount(const QByteArray &data, int count)
{
    return data.size() == 1 + count && static_cast<quint8>(data[0]) == count;
}
} // namespace

ModbusZD6152::ModbusZD6152(std::unique_ptr<HostResolver> resolver) : resolver_(std::move(resolver))
{
}

// Every call still waiting finishes here, while the members it uses are all there.
ModbusZD6152::~ModbusZD6152()
{
    scope_.abandon();
    closeLink();
}

QCoro::Task<QVariant> ModbusZD6152::DevInfo1()
{
    return identification(0);
}

QCoro::Task<QVariant> ModbusZD6152::DevInfo2()
{
    return identification(1);
}

QCoro::Task<QVariant> ModbusZD6152::DevInfo3()
{
    return identification(2);
}

// Another unit: the link and everything read from the old one go.
void ModbusZD6152::HostIP(const QString &host)
{
    if (host != host_)
        forgetUnit();
    host_ = host;
}

void ModbusZD6152::HostPort(qint32 port)
{
    if (port != port_)
        forgetUnit();
    port_ = port;
}

void ModbusZD6152::TimeOut(qint32 milliseconds)
{
    timeoutMs_ = milliseconds;
}

QVariant ModbusZD6152::TimeOut()
{
    return timeoutMs_;
}

QCoro::Task<> ModbusZD6152::Connect()
{
    refuseWhenAbandoned();
    const QDeadlineTimer deadline = startCall();
    closeLink();
    co_await link(deadline);
}

QCoro::Task<> ModbusZD6152::GetStatus()
{
    refuseWhenAbandoned();
    const QDeadlineTimer deadline = startCall();
    const QModbusRequest request(QModbusPdu::ReadInputRegisters, quint16(StatusFirst),
                                 quint16(StatusRegisters));
    QModbusTcpClient *client = co_await link(deadline);
    Sent sent = send(*client, request);
    if (!identification_ && !pendingIdentification_.reply)
        pendingIdentification_ = send(*client, identificationRequest(0));
    const QByteArray data = (co_await await(std::move(sent), request, deadline)).data();
    if (!hasByteCount(data, 2 * StatusRegisters))
        failLink(badReply(unit(), QStringLiteral("状態の応答の長さが %1 バイトです (%2 バイト"
                                                 "のはず)")
                                      .arg(data.size())
                                      .arg(1 + 2 * StatusRegisters)));
    StatusRegisterBlock registers;
    for (int i = 0; i < StatusRegisters; ++i)
        registers[i] = qFromBigEndian<quint16>(data.constData() + 1 + 2 * i);
    image_ = *decodeStatusImage(registers.data(), qsizetype(registers.size()));
    haveStatus_ = true;
    haveRelays_ = true;
}

QCoro::Task<> ModbusZD6152::SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4)
{
    refuseWhenAbandoned();
    const std::array<qint32, DoChannels> relays{do1, do2, do3, do4};
    for (int i = 0; i < DoChannels; ++i)
        if (relays[i] < -1 || relays[i] > 1)
            badArgument(QStringLiteral("リレー %1 の値 %2 は 1 (ON)、0 (OFF)、-1 (変更なし) のど"
                                       "れでもありません")
                            .arg(QString::number(i + 1), QString::number(relays[i])));
    const QDeadlineTimer deadline = startCall();
    for (int i = 0; i < DoChannels; ++i)
        if (relays[i] != -1)
            co_await exchange(QModbusRequest(QModbusPdu::WriteSingleCoil,
                                             quint16(RelayCoilFirst + i),
                                             quint16(relays[i] == 1 ? 0xFF00 : 0x0000)),
                              deadline);
    const QByteArray data =
        (co_await exchange(
             QModbusRequest(QModbusPdu::ReadCoils, quint16(RelayCoilFirst), quint16(DoChannels)),
             deadline))
            .data();
    if (!hasByteCount(data, 1))
        failLink(badReply(unit(), QStringLiteral("リレーの応答の長さが %1 バイトです (2 バイト"
                                                 "のはず)")
                                      .arg(data.size())));
    for (int i = 0; i < DoChannels; ++i)
        image_.relay[i] = (static_cast<quint8>(data[1]) >> i) & 1;
    haveRelays_ = true;
}

QCoro::Task<> ModbusZD6152::SetAout(qint32 aout1, qint32 aout2)
{
    refuseWhenAbandoned();
    const std::vector<qint32> values{aout1, aout2};
    for (int i = 0; i < AoutChannels; ++i)
        checkOutput(values[i], AoutMax, QStringLiteral("アナログ出力"), i + 1);
    co_await writeEach(AoutHoldingFirst, values);
}

QCoro::Task<> ModbusZD6152::SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3)
{
    refuseWhenAbandoned();
    const std::vector<qint32> values{pwm1, pwm2, pwm3};
    for (int i = 0; i < PwmChannels; ++i)
        checkOutput(values[i], PwmMax, QStringLiteral("PWM 出力"), i + 1);
    co_await writeEach(PwmHoldingFirst, values);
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

void ModbusZD6152::refuseWhenAbandoned() const
{
    if (scope_.abandoned())
        throw callAbandoned(unit());
}

QDeadlineTimer ModbusZD6152::startCall() const
{
    if (timeoutMs_ <= 0)
        badArgument(QStringLiteral("応答タイムアウト %1 ミリ秒では通信できません (1 以上を設定して"
                                   "ください)")
                        .arg(timeoutMs_));
    if (host_.isEmpty())
        badArgument(QStringLiteral("ユニットのホストが設定されていません"));
    const QByteArray host = host_.toUtf8();
    if (host.contains('\0') || host.size() > MaxHostBytes)
        badArgument(QStringLiteral("ホスト名 \"%1\" は使えません").arg(host_));
    if (port_ < 1 || port_ > 65535)
        badArgument(QStringLiteral("ポート番号 %1 は 1～65535 の範囲外です").arg(port_));
    return QDeadlineTimer(timeoutMs_, Qt::PreciseTimer);
}

QCoro::Task<QModbusTcpClient *> ModbusZD6152::link(QDeadlineTimer deadline)
{
    if (client_ && client_->state() == QModbusDevice::ConnectedState)
        co_return client_.get();
    closeLink();
    std::optional<Failure> failure;
    const QList<QHostAddress> addresses = co_await lookUp(deadline);
    for (const QHostAddress &address : addresses) {
        try {
            client_ = co_await connectTo(address, deadline);
            co_return client_.get();
        } catch (const Failure &refused) {
            // The next address may answer; after a time-out or abandonment each try fails at once.
            failure = refused;
        }
    }
    throw *failure;
}

// The addresses to try, in order: the host itself when it is an address, otherwise what the
// resolver answers.
QCoro::Task<QList<QHostAddress>> ModbusZD6152::lookUp(QDeadlineTimer deadline)
{
    if (const QHostAddress address(host_); !address.isNull())
        co_return QList<QHostAddress>{address};
    std::optional<HostAddresses> answer;
    CallWait wait(scope_, deadline);
    resolver_->lookup(host_, wait.context(), [&answer, &wait](const HostAddresses &result) {
        answer = result;
        wait.wake();
    });
    switch (co_await wait.until([&answer] { return answer.has_value(); })) {
    case CallWait::Result::Done:
        break;
    case CallWait::Result::TimedOut:
        throw lookupTimedOut(host_, timeoutMs_);
    case CallWait::Result::Abandoned:
        throw callAbandoned(unit());
    }
    if (answer->addresses.isEmpty())
        throw hostNotFound(host_, answer->error);
    co_return answer->addresses;
}

QCoro::Task<std::unique_ptr<QModbusTcpClient>> ModbusZD6152::connectTo(QHostAddress address,
                                                                       QDeadlineTimer deadline)
{
    auto client = std::make_unique<QModbusTcpClient>();
    const bool ipv6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    client->setConnectionParameter(QModbusDevice::NetworkAddressParameter,
                                   ipv6 ? u'[' + address.toString() + u']' : address.toString());
    client->setConnectionParameter(QModbusDevice::NetworkPortParameter, port_);
    // The call's deadline bounds every exchange; the client neither retries nor times out.
    client->setNumberOfRetries(0);
    client->setTimeout(INT_MAX);
    if (!client->connectDevice())
        throw connectFailed(unit(), client->errorString());
    CallWait wait(scope_, deadline);
    wait.wakeOn(client.get(), &QModbusDevice::stateChanged);
    const auto settled = [&client] {
        return client->state() == QModbusDevice::ConnectedState ||
               client->state() == QModbusDevice::UnconnectedState;
    };
    switch (co_await wait.until(settled)) {
    case CallWait::Result::Done:
        break;
    case CallWait::Result::TimedOut:
        throw connectTimedOut(unit(), timeoutMs_);
    case CallWait::Result::Abandoned:
        throw callAbandoned(unit());
    }
    if (client->state() == QModbusDevice::ConnectedState)
        co_return client;
    const auto *socket = qobject_cast<const QAbstractSocket *>(client->device());
    if (socket && socket->error() == QAbstractSocket::ConnectionRefusedError)
        throw connectRefused(unit());
    throw connectFailed(unit(), socket ? socket->errorString() : client->errorString());
}

void ModbusZD6152::closeLink()
{
    pendingIdentification_ = {};
    client_.reset();
    identification_.reset();
}

void ModbusZD6152::forgetUnit()
{
    closeLink();
    haveStatus_ = false;
    haveRelays_ = false;
}

void ModbusZD6152::setExchangeObserver(std::function<void(const Exchange &)> observer)
{
    observer_ = std::move(observer);
}

ModbusZD6152::Sent ModbusZD6152::send(QModbusTcpClient &client, const QModbusRequest &request)
{
    Sent sent;
    if (observer_) {
        sent.started = QDateTime::currentDateTime();
        sent.startedNs = steadyClock_.nsecsElapsed();
    }
    sent.reply.reset(client.sendRawRequest(request, UnitId));
    if (!sent.reply)
        failLink(linkLost(unit(), client.errorString()));
    // The reply is ours, so that it outlives a link that is closed under it.
    sent.reply->setParent(nullptr);
    return sent;
}

QCoro::Task<QModbusResponse> ModbusZD6152::await(Sent sent, QModbusRequest request,
                                                 QDeadlineTimer deadline)
{
    QModbusReply *reply = sent.reply.get();
    CallWait wait(scope_, deadline);
    wait.wakeOn(reply, &QModbusReply::finished);
    const CallWait::Result waited = co_await wait.until([reply] { return reply->isFinished(); });
    // What became of the exchange; every way out below reports it once.
    Exchange::Outcome outcome = Exchange::Outcome::LinkFailed;
    const auto reported = qScopeGuard([&] { report(sent, request, outcome); });
    switch (waited) {
    case CallWait::Result::Done:
        break;
    case CallWait::Result::TimedOut:
        outcome = Exchange::Outcome::TimedOut;
        failLink(replyTimedOut(unit(), timeoutMs_));
    case CallWait::Result::Abandoned:
        failLink(callAbandoned(unit()));
    }
    const QModbusResponse response = reply->rawResult();
    if (response.isException())
        outcome = Exchange::Outcome::Exception;
    else if (reply->error() == QModbusDevice::NoError || response.isValid())
        outcome = Exchange::Outcome::Reply;
    switch (reply->error()) {
    case QModbusDevice::NoError:
    case QModbusDevice::InvalidResponseError: // the client's view of a raw reply; read below
    case QModbusDevice::UnknownError:
        break;
    case QModbusDevice::ProtocolError:
        // An exception reply: the unit is in step, so the link stays.
        if (response.isException() && response.dataSize() == 1)
            throw deviceExceptionFailure(static_cast<quint8>(response.data().at(0)));
        failLink(badReply(unit(), reply->errorString()));
    case QModbusDevice::ReplyAbortedError:
    case QModbusDevice::ConnectionError:
    case QModbusDevice::WriteError:
        failLink(linkLost(unit(), reply->errorString()));
    case QModbusDevice::TimeoutError:
        outcome = Exchange::Outcome::TimedOut;
        failLink(replyTimedOut(unit(), timeoutMs_));
    default:
        failLink(communicationFailed(unit(), reply->errorString()));
    }
    if (!response.isValid() || response.functionCode() != request.functionCode())
        failLink(badReply(unit(), QStringLiteral("関数コード 0x%1 への応答の関数コードが 0x%2 です")
                                      .arg(int(request.functionCode()), 2, 16, QChar(u'0'))
                                      .arg(int(response.functionCode()), 2, 16, QChar(u'0'))));
    co_return response;
}

void ModbusZD6152::report(const Sent &sent, const QModbusRequest &request,
                          Exchange::Outcome outcome) const
{
    if (!observer_)
        return;
    Exchange exchange;
    exchange.started = sent.started;
    exchange.function = static_cast<quint8>(request.functionCode());
    const QByteArray data = request.data();
    if (exchange.function == DeviceId::Function) {
        exchange.address = data.size() > 2 ? static_cast<quint8>(data[2]) : 0;
    } else if (data.size() >= 4) {
        exchange.address = qFromBigEndian<quint16>(data.constData());
        const bool write = request.functionCode() == QModbusPdu::WriteSingleCoil ||
                           request.functionCode() == QModbusPdu::WriteSingleRegister;
        exchange.count = write ? 1 : qFromBigEndian<quint16>(data.constData() + 2);
    }
    exchange.outcome = outcome;
    exchange.durationUs = (steadyClock_.nsecsElapsed() - sent.startedNs) / 1000;
    exchange.request = QByteArray(1, char(exchange.function)) + data;
    const QModbusResponse response =
        sent.reply && sent.reply->isFinished() ? sent.reply->rawResult() : QModbusResponse();
    if (response.isException() || response.isValid()) {
        const quint8 code =
            static_cast<quint8>(response.functionCode()) | (response.isException() ? 0x80 : 0);
        exchange.reply = QByteArray(1, char(code)) + response.data();
        if (response.isException() && response.dataSize() >= 1)
            exchange.exceptionCode = static_cast<quint8>(response.data().at(0));
    }
    observer_(exchange);
}

QCoro::Task<QModbusResponse> ModbusZD6152::exchange(QModbusRequest request, QDeadlineTimer deadline)
{
    QModbusTcpClient *client = co_await link(deadline);
    co_return co_await await(send(*client, request), request, deadline);
}

// One write request per channel that is not -1; nothing is sent when all of them are.
QCoro::Task<> ModbusZD6152::writeEach(int firstAddress, std::vector<qint32> values)
{
    if (std::ranges::all_of(values, [](qint32 value) { return value == -1; }))
        co_return;
    const QDeadlineTimer deadline = startCall();
    for (int i = 0; i < int(values.size()); ++i) {
        if (values[i] == -1)
            continue;
        const QModbusRequest request(QModbusPdu::WriteSingleRegister, quint16(firstAddress + i),
                                     quint16(values[i]));
        if ((co_await exchange(request, deadline)).data() != request.data())
            failLink(badReply(unit(), QStringLiteral("書き込みの応答が要求と一致しません")));
    }
}

void ModbusZD6152::failLink(const Failure &failure)
{
    closeLink();
    throw failure;
}

QCoro::Task<QVariant> ModbusZD6152::identification(int object)
{
    refuseWhenAbandoned();
    if (!identification_)
        co_await readIdentification(startCall());
    co_return (*identification_)[object];
}

// Up to three rounds of the basic stream, until every object has come; the first round may
// already be on its way, sent with the status request. Another call may close the link while
// this one waits; then the rounds cannot go on.
QCoro::Task<> ModbusZD6152::readIdentification(QDeadlineTimer deadline)
{
    const QPointer<QModbusTcpClient> client = co_await link(deadline);
    DeviceIdObjects objects;
    std::array<bool, DeviceId::ObjectCount> seen{};
    quint8 next = 0;
    for (int round = 0; round < DeviceId::ObjectCount; ++round) {
        const QModbusRequest request = identificationRequest(next);
        if (!client)
            throw linkLost(unit(), QStringLiteral("別の呼び出しが接続を閉じました"));
        Sent sent = round == 0 && pendingIdentification_.reply ? std::move(pendingIdentification_)
                                                               : send(*client, request);
        const QModbusResponse response = co_await await(std::move(sent), request, deadline);
        const DeviceIdReply parsed = parseDeviceIdResponse(
            QByteArray(1, char(response.functionCode())) + response.data(), DeviceId::BasicStream);
        if (parsed.kind != DeviceIdReply::Kind::Objects)
            failLink(badReply(unit(), QStringLiteral("識別情報の応答を読めません")));
        for (const auto &[id, value] : parsed.objects)
            if (id < DeviceId::ObjectCount) {
                objects[id] = value;
                seen[id] = true;
            }
        if (!parsed.moreFollows)
            break;
        if (parsed.nextObjectId <= next || parsed.nextObjectId >= DeviceId::ObjectCount)
            failLink(badReply(unit(), QStringLiteral("識別情報の続きのオブジェクト番号 %1 は不正で"
                                                     "す")
                                          .arg(parsed.nextObjectId)));
        next = parsed.nextObjectId;
    }
    if (!std::ranges::all_of(seen, [](bool present) { return present; }))
        failLink(badReply(unit(), QStringLiteral("識別情報のオブジェクトが揃っていません")));
    identification_.emplace();
    for (int i = 0; i < DeviceId::ObjectCount; ++i)
        (*identification_)[i] = datagramText(objects[i]);
}

const StatusImage &ModbusZD6152::status() const
{
    if (!haveStatus_)
        throw noStatus();
    return image_;
}

QString ModbusZD6152::unit() const
{
    return unitAddress(host_, port_);
}
