// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbuszd6152.h"

#include "callwait.h"
#include "connectrace.h"
#include "failurenumbers.h"
#include "linkfailure.h"
#include "utf8orshiftjis.h"

#include <QScopeGuard>
#include <QTcpSocket>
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
    // Channels count from 1 and arrays from 0: of 4 channels, 4 gives index 3, while 0 and 5
    // throw.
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
    // -1 has to be let through before the range test, which would refuse it as negative; -2 is
    // refused.
    if (value != -1 && (value < 0 || value > max))
        badArgument(
            QStringLiteral("%1 %2 の値 %3 は 0～%4 (変更なしは -1) の範囲外です")
                .arg(kind, QString::number(channel), QString::number(value), QString::number(max)));
}

// The function codes the component sends.
constexpr quint8 ReadCoils = 0x01;
constexpr quint8 ReadInputRegisters = 0x04;
constexpr quint8 WriteSingleCoil = 0x05;
constexpr quint8 WriteSingleRegister = 0x06;
constexpr quint8 ExceptionBit = 0x80;

// A request of the functions above: the function code and two 16-bit fields.
QByteArray requestPdu(quint8 function, int first, int second)
{
    // Left uninitialised because the lines below fill all five bytes: function 0x05 with 3 and
    // 0xFF00 gives 05 00 03 FF 00.
    QByteArray pdu(5, Qt::Uninitialized);
    pdu[0] = static_cast<char>(function);
    qToBigEndian<quint16>(static_cast<quint16>(first), pdu.data() + 1);
    qToBigEndian<quint16>(static_cast<quint16>(second), pdu.data() + 3);
    return pdu;
}

QByteArray identificationRequest(quint8 objectId)
{
    return QByteArray(1, static_cast<char>(DeviceId::Function)) +
           deviceIdRequestData(DeviceId::BasicStream, objectId);
}

QString hexByte(quint8 byte)
{
    // Padded to two digits, so 10 reads "0x0a".
    return QStringLiteral("0x%1").arg(byte, 2, 16, QChar(u'0'));
}
} // namespace

ModbusZD6152::ModbusZD6152(std::unique_ptr<HostResolver> resolver) : resolver_(std::move(resolver))
{
}

// Every call still waiting finishes here, while the members it uses are all there.
ModbusZD6152::~ModbusZD6152()
{
    // Comes before closeLink(), since a waiting call that gives up may still use link_ to end its
    // exchange.
    scope_.abandon();
    closeLink();
}

QCoro::Task<QVariant> ModbusZD6152::DevInfo1()
{
    // The three DevInfo calls take objects 0, 1 and 2 of one shared read, so at most the first of
    // them on a link has to ask the unit.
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
    // Setting the host already in use keeps the open link and the last status.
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
    // Not checked here but in startCall(), so a bad value shows at the next call that talks to the
    // unit. A call under way keeps the deadline it started with.
    timeoutMs_ = milliseconds;
}

QVariant ModbusZD6152::TimeOut()
{
    return timeoutMs_;
}

QCoro::Task<> ModbusZD6152::Connect()
{
    refuseWhenAbandoned();
    // Checks the settings before the old link is closed: with a bad setting the call throws and
    // the link stays.
    const QDeadlineTimer deadline = startCall();
    // Makes this a real reconnect even when the link is open. The last status remains readable.
    closeLink();
    co_await link(deadline);
}

QCoro::Task<> ModbusZD6152::GetStatus()
{
    refuseWhenAbandoned();
    const QDeadlineTimer deadline = startCall();
    ModbusLink *open = co_await link(deadline);
    // The status request is sent without waiting, so that the identification request below can
    // leave together with it.
    std::shared_ptr<LinkExchange> sent =
        open->send(requestPdu(ReadInputRegisters, StatusFirst, StatusRegisters));
    // Asked for only when it is neither known nor on its way. This call does not wait for the
    // answer; readIdentification() picks the exchange up later.
    if (!identification_ && !pendingIdentification_)
        pendingIdentification_ = open->send(identificationRequest(0));
    const QByteArray data = co_await await(std::move(sent), deadline);
    // The loop below indexes by StatusRegisters alone and relies on this check for the length of
    // data.
    checkByteCount(data, 2 * StatusRegisters, QStringLiteral("状態"));
    StatusRegisterBlock registers;
    // Register i starts behind the byte count, at offset 1 + 2 * i: register 0 is in bytes 1 and
    // 2, register 3 in bytes 7 and 8.
    for (int i = 0; i < StatusRegisters; ++i)
        registers[i] = qFromBigEndian<quint16>(data.constData() + 1 + 2 * i);
    // Replaced only once the reply has passed its checks, so a failed call leaves the previous
    // image in place.
    image_ = *decodeStatusImage(registers.data(), qsizetype(registers.size()));
    haveStatus_ = true;
    haveRelays_ = true;
}

QCoro::Task<> ModbusZD6152::SetDo(qint32 &do1, qint32 &do2, qint32 &do3, qint32 &do4)
{
    refuseWhenAbandoned();
    // Copied before the first co_await; the references are not used after this, so the caller's
    // variables need not hold still while the call waits.
    const std::array<qint32, DoChannels> relays{do1, do2, do3, do4};
    // All four are checked before anything is sent, so a bad value for relay 4 cannot leave relays
    // 1 to 3 already switched.
    for (int i = 0; i < DoChannels; ++i)
        if (relays[i] < -1 || relays[i] > 1)
            badArgument(QStringLiteral("リレー %1 の値 %2 は 1 (ON)、0 (OFF)、-1 (変更なし) のど"
                                       "れでもありません")
                            .arg(QString::number(i + 1), QString::number(relays[i])));
    const QDeadlineTimer deadline = startCall();
    // Each write is awaited before the next goes out, all under one deadline. When one fails, the
    // relays written before it stay switched. A single coil takes 0xFF00 for ON and 0 for OFF.
    for (int i = 0; i < DoChannels; ++i)
        if (relays[i] != -1)
            co_await write(
                requestPdu(WriteSingleCoil, RelayCoilFirst + i, relays[i] == 1 ? 0xFF00 : 0),
                deadline);
    // The relays are read back even when every value is -1, so the image holds what the unit
    // reports and not what was asked for.
    const QByteArray data =
        co_await exchange(requestPdu(ReadCoils, RelayCoilFirst, DoChannels), deadline);
    checkByteCount(data, 1, QStringLiteral("リレー"));
    // data[0] is the byte count; in data[1] bit 0 is relay 1, so 0x05 means relays 1 and 3 are on.
    for (int i = 0; i < DoChannels; ++i)
        image_.relay[i] = (static_cast<quint8>(data[1]) >> i) & 1;
    // Only the relays are known now: GetDo() works after this without GetStatus(), while the other
    // getters still need it.
    haveRelays_ = true;
}

QCoro::Task<> ModbusZD6152::SetAout(qint32 aout1, qint32 aout2)
{
    refuseWhenAbandoned();
    const std::vector<qint32> values{aout1, aout2};
    // Both values are checked before the first write, so a bad second one does not leave the first
    // output changed.
    for (int i = 0; i < AoutChannels; ++i)
        checkOutput(values[i], AoutMax, QStringLiteral("アナログ出力"), i + 1);
    // The image is not touched: GetAout() goes on returning the value of the last GetStatus().
    co_await writeEach(AoutHoldingFirst, values);
}

QCoro::Task<> ModbusZD6152::SetPwm(qint32 pwm1, qint32 pwm2, qint32 pwm3)
{
    refuseWhenAbandoned();
    const std::vector<qint32> values{pwm1, pwm2, pwm3};
    for (int i = 0; i < PwmChannels; ++i)
        checkOutput(values[i], PwmMax, QStringLiteral("PWM 出力"), i + 1);
    // As with the analog outputs, GetPwm() shows the new values only after the next GetStatus().
    co_await writeEach(PwmHoldingFirst, values);
}

QVariant ModbusZD6152::GetDi(qint32 channel)
{
    // The channel is checked before the status, so a wrong channel is reported as such even when
    // no status has been read.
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
    // Tests haveRelays_ and not status(), because SetDo() alone is enough to know the relays.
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
    // Keeps a new call from opening a link once the destructor has told the waiting ones to give
    // up.
    if (scope_.abandoned())
        throw callAbandoned(unit());
}

QDeadlineTimer ModbusZD6152::startCall() const
{
    // The deadline returned below covers the whole call, with name lookup, connect and every
    // exchange, so it is taken once per call and passed on.
    if (timeoutMs_ <= 0)
        badArgument(QStringLiteral("応答タイムアウト %1 ミリ秒では通信できません (1 以上を設定して"
                                   "ください)")
                        .arg(timeoutMs_));
    if (host_.isEmpty())
        badArgument(QStringLiteral("ユニットのホストが設定されていません"));
    // The limit counts UTF-8 bytes, not characters: 342 kana of 3 bytes each make 1026 and are
    // refused. A NUL would end the name early in a C string.
    const QByteArray host = host_.toUtf8();
    if (host.contains('\0') || host.size() > MaxHostBytes)
        badArgument(QStringLiteral("ホスト名 \"%1\" は使えません").arg(host_));
    // link() narrows the port to 16 bits and relies on this range.
    if (port_ < 1 || port_ > 65535)
        badArgument(QStringLiteral("ポート番号 %1 は 1～65535 の範囲外です").arg(port_));
    // A precise timer keeps to the millisecond; Qt's coarse one may be off by 5 percent.
    return QDeadlineTimer(timeoutMs_, Qt::PreciseTimer);
}

QCoro::Task<ModbusLink *> ModbusZD6152::link(QDeadlineTimer deadline)
{
    // An open link is shared by all calls. One that has failed is closed below, with the
    // identification read over it, before a new one is opened.
    if (link_ && link_->isOpen())
        co_return link_.get();
    closeLink();
    // The lookup uses up the same deadline: if it takes 300 of 1000 ms, 700 are left to connect.
    const QList<QHostAddress> addresses = co_await lookUp(deadline);
    CallWait wait(scope_, deadline);
    // Declared after wait and so destroyed before it, since its callback refers to wait.
    ConnectRace race(addresses, static_cast<quint16>(port_), [&wait] { wait.wake(); });
    switch (co_await wait.until([&race] { return race.settled(); })) {
    case CallWait::Result::Done:
        break;
    case CallWait::Result::TimedOut:
        throw connectTimedOut(unit(), timeoutMs_);
    case CallWait::Result::Abandoned:
        throw callAbandoned(unit());
    }
    std::unique_ptr<QTcpSocket> socket = race.takeWinner();
    // Settled without a winner means that no address could be connected; the race's last error
    // decides which failure is thrown.
    if (!socket)
        throw race.lastError() == QAbstractSocket::ConnectionRefusedError
            ? connectRefused(unit())
            : connectFailed(unit(), race.lastErrorText());
    // The link keeps a reference to observer_, not a copy, so observer_ has to outlive it.
    link_ = std::make_unique<ModbusLink>(std::move(socket), UnitId, unit(), observer_);
    // Lets a waiting call notice that the link was replaced. Comparing pointers would not do, as a
    // new link may get the address of the old one.
    ++linksOpened_;
    co_return link_.get();
}

// The addresses to try, in order: the host itself when it is an address, otherwise what the
// resolver answers.
QCoro::Task<QList<QHostAddress>> ModbusZD6152::lookUp(QDeadlineTimer deadline)
{
    // A literal address needs no resolver and takes no time from the deadline.
    if (const QHostAddress address(host_); !address.isNull())
        co_return QList<QHostAddress>{address};
    // Declared before wait, so it is still there for as long as the callback can run.
    std::optional<HostAddresses> answer;
    CallWait wait(scope_, deadline);
    // With wait's context as the receiver, an answer that comes after this call gave up is dropped
    // and does not touch its locals.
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
    // An empty list is the sign of failure; error only gives the reason for the text.
    if (answer->addresses.isEmpty())
        throw hostNotFound(host_, answer->error);
    co_return answer->addresses;
}

void ModbusZD6152::closeLink()
{
    pendingIdentification_.reset();
    // Destroying the link ends its open exchanges, which wakes the calls waiting on them. The
    // identification goes too and is read again over the next link.
    link_.reset();
    identification_.reset();
}

void ModbusZD6152::forgetUnit()
{
    closeLink();
    // image_ keeps its old values, but the getters throw until the new unit has been read.
    haveStatus_ = false;
    haveRelays_ = false;
}

void ModbusZD6152::setExchangeObserver(std::function<void(const Exchange &)> observer)
{
    // A link already open reports to the new observer from its next exchange on.
    observer_ = std::move(observer);
}

QCoro::Task<QByteArray> ModbusZD6152::await(std::shared_ptr<LinkExchange> sent,
                                            QDeadlineTimer deadline)
{
    CallWait wait(scope_, deadline);
    // The hook refers to this call's wait; the guard below removes it on every way out, so an
    // exchange that ends later does not call into a finished frame.
    sent->wake = [&wait] { wait.wake(); };
    const auto unhook = qScopeGuard([&sent] { sent->wake = nullptr; });
    // Tests ended and not just the wake, because an exchange sent on a failed link has ended
    // before the hook was set.
    switch (co_await wait.until([&sent] { return sent->ended; })) {
    case CallWait::Result::Done:
        break;
    case CallWait::Result::TimedOut:
        // Still open, so on the link in use: it goes with the exchange.
        link_->fail(replyTimedOut(unit(), timeoutMs_), sent.get());
        // link_->fail() has just stored the time-out in this exchange. The other open exchanges
        // were dropped with the same failure, so one late reply ends every call on the link.
        failLink(*sent->failure);
    case CallWait::Result::Abandoned:
        // Another abandoned call may have closed the link already. That ended this exchange and
        // left link_ null, so link_ is used only while the exchange is open.
        if (!sent->ended)
            link_->fail(callAbandoned(unit()));
        failLink(callAbandoned(unit()));
    }
    if (sent->failure) {
        // A link that failed goes; one opened since by another call stays.
        if (link_ && !link_->isOpen())
            closeLink();
        throw *sent->failure;
    }
    // Without a failure the exchange has a reply, and its first byte is the function code: 0x04 is
    // answered by 0x04, or by 0x84 for an exception.
    const auto function = static_cast<quint8>(sent->request[0]);
    const auto answered = static_cast<quint8>(sent->reply[0]);
    if (answered == (function | ExceptionBit)) {
        // The unit is in step: the link stays.
        if (sent->reply.size() < 2)
            failLink(badReply(unit(), QStringLiteral("関数コード %1 への例外応答に例外コードがあり"
                                                     "ません")
                                          .arg(hexByte(function))));
        throw deviceExceptionFailure(static_cast<quint8>(sent->reply[1]));
    }
    if (answered != function)
        failLink(badReply(unit(), QStringLiteral("関数コード %1 への応答の関数コードが %2 です")
                                      .arg(hexByte(function), hexByte(answered))));
    // Callers get the data without the function code; for a read it starts with the byte count.
    co_return sent->reply.mid(1);
}

QCoro::Task<QByteArray> ModbusZD6152::exchange(QByteArray request, QDeadlineTimer deadline)
{
    // There is no wait between getting the link and sending on it, so the pointer cannot go stale
    // in between.
    ModbusLink *open = co_await link(deadline);
    co_return co_await await(open->send(std::move(request)), deadline);
}

// A write is answered with its own request.
QCoro::Task<> ModbusZD6152::write(QByteArray request, QDeadlineTimer deadline)
{
    // The request is passed as a copy because the comparison below still needs it.
    const QByteArray data = co_await exchange(request, deadline);
    // Both sides are without the function code: a request of 05 00 03 FF 00 has to bring back 00
    // 03 FF 00.
    if (data != request.mid(1))
        failLink(badReply(unit(), QStringLiteral("書き込みの応答 (%1) が要求 (%2) と一致しません")
                                      .arg(QString::fromLatin1(data.toHex(' ')),
                                           QString::fromLatin1(request.mid(1).toHex(' ')))));
}

// One write request per channel that is not -1; nothing is sent when all of them are.
QCoro::Task<> ModbusZD6152::writeEach(int firstAddress, std::vector<qint32> values)
{
    // Returns before startCall(), so a call that changes nothing needs neither valid settings nor
    // a link.
    if (std::ranges::all_of(values, [](qint32 value) { return value == -1; }))
        co_return;
    const QDeadlineTimer deadline = startCall();
    // One at a time in channel order under one deadline; a failure leaves the earlier channels
    // written.
    for (int i = 0; i < int(values.size()); ++i)
        if (values[i] != -1)
            co_await write(requestPdu(WriteSingleRegister, firstAddress + i, values[i]), deadline);
}

void ModbusZD6152::checkByteCount(const QByteArray &data, int count, const QString &what)
{
    if (data.isEmpty())
        failLink(badReply(unit(), QStringLiteral("%1の応答にバイト数がありません").arg(what)));
    const int said = static_cast<quint8>(data[0]);
    if (said != count)
        failLink(badReply(unit(), QStringLiteral("%1の応答のバイト数が %2 です (%3 のはず)")
                                      .arg(what)
                                      .arg(said)
                                      .arg(count)));
    // The unit may announce the right count and still send more or fewer bytes. Callers index data
    // by count, so the real size is checked as well.
    if (data.size() - 1 != count)
        failLink(badReply(unit(), QStringLiteral("%1の応答のバイト数 %2 に対してデータが %3 バイト"
                                                 "です")
                                      .arg(what)
                                      .arg(said)
                                      .arg(data.size() - 1)));
}

void ModbusZD6152::failLink(const Failure &failure)
{
    // A reply that does not fit its request leaves the link out of step, so it is closed before
    // the throw and the next call opens a new one.
    closeLink();
    throw failure;
}

QCoro::Task<QVariant> ModbusZD6152::identification(int object)
{
    refuseWhenAbandoned();
    // Once read, the identification is answered from memory until the link is closed, without
    // checking the settings or starting a deadline.
    if (!identification_)
        co_await readIdentification(startCall());
    co_return (*identification_)[object];
}

// Up to three rounds of the basic stream, until every object has come; the first round may
// already be on its way, sent with the status request. Another call may close the link while
// this one waits; then the rounds cannot go on.
QCoro::Task<> ModbusZD6152::readIdentification(QDeadlineTimer deadline)
{
    ModbusLink *open = co_await link(deadline);
    // Taken after link(), so a link opened just now for this call is already counted.
    const quint64 thisLink = linksOpened_;
    DeviceIdObjects objects;
    std::array<bool, DeviceId::ObjectCount> seen{};
    quint8 next = 0;
    for (int round = 0; round < DeviceId::ObjectCount; ++round) {
        // Checked before each use of open, which dangles once another call has closed the link; a
        // null link_ covers the case where none was opened since.
        if (linksOpened_ != thisLink || !link_)
            throw linkLost(unit(), QStringLiteral("別の呼び出しが接続を閉じました"));
        // The first round takes over the exchange GetStatus() sent, if there is one. Clearing the
        // member leaves this call as its only waiter, as an exchange has room for one wake.
        std::shared_ptr<LinkExchange> sent = round == 0 && pendingIdentification_
                                                 ? std::exchange(pendingIdentification_, {})
                                                 : open->send(identificationRequest(next));
        const QByteArray data = co_await await(std::move(sent), deadline);
        // await() has cut off the function code, and the parser gets it put back in front.
        const DeviceIdReply parsed = parseDeviceIdResponse(
            QByteArray(1, static_cast<char>(DeviceId::Function)) + data, DeviceId::BasicStream);
        if (parsed.kind != DeviceIdReply::Kind::Objects)
            failLink(
                badReply(unit(), QStringLiteral("識別情報の応答を読めません: ") + parsed.fault));
        // Objects with higher ids are passed over; if an id comes twice, the later value counts.
        for (const auto &[id, value] : parsed.objects)
            if (id < DeviceId::ObjectCount) {
                objects[id] = value;
                seen[id] = true;
            }
        if (!parsed.moreFollows)
            break;
        // The next id has to rise, so a unit cannot keep the loop on the same objects: with three
        // objects and next at 0, only 1 and 2 are accepted.
        if (parsed.nextObjectId <= next || parsed.nextObjectId >= DeviceId::ObjectCount)
            failLink(badReply(unit(), QStringLiteral("識別情報の続きのオブジェクト番号 %1 は不正で"
                                                     "す (%2 より後で %3 より前のはず)")
                                          .arg(hexByte(parsed.nextObjectId), hexByte(next),
                                               hexByte(DeviceId::ObjectCount))));
        next = parsed.nextObjectId;
    }
    QStringList missing;
    // Also catches a unit that says nothing more follows too early; every missing id goes into the
    // one failure.
    for (int id = 0; id < DeviceId::ObjectCount; ++id)
        if (!seen[id])
            missing << hexByte(quint8(id));
    if (!missing.isEmpty())
        failLink(badReply(unit(), QStringLiteral("識別情報のオブジェクト %1 がありません")
                                      .arg(missing.join(QStringLiteral(", ")))));
    // Filled only when all objects are there, so a partial read is never kept.
    identification_.emplace();
    for (int i = 0; i < DeviceId::ObjectCount; ++i)
        (*identification_)[i] = utf8OrShiftJis(objects[i]);
}

const StatusImage &ModbusZD6152::status() const
{
    // The getters read the image through here, so none of them returns default values before the
    // first GetStatus().
    if (!haveStatus_)
        throw noStatus();
    return image_;
}

QString ModbusZD6152::unit() const
{
    return unitAddress(host_, port_);
}
