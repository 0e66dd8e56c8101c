// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbuslink.h"

#include "deviceid.h"
#include "linkfailure.h"
#include "mbap.h"

#include <QTcpSocket>
#include <QtEndian>

namespace {
constexpr quint8 ExceptionBit = 0x80;
constexpr quint8 WriteSingleCoil = 0x05;
constexpr quint8 WriteSingleRegister = 0x06;

// Needs a reply with at least its function code. A reply of 0x84 has the exception bit set, one of
// 0x04 does not.
Exchange::Outcome answered(const QByteArray &reply)
{
    return static_cast<quint8>(reply[0]) & ExceptionBit ? Exchange::Outcome::Exception
                                                        : Exchange::Outcome::Reply;
}
} // namespace

ModbusLink::ModbusLink(std::unique_ptr<QTcpSocket> socket, quint8 unitId, QString unit,
                       const Observer &observer)
    : socket_(std::move(socket)), unitId_(unitId), unit_(std::move(unit)), observer_(observer)
{
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, &context_, [this] { readReplies(); });
    // A reply that came just before the link went still answers its request.
    QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, &context_, [this] {
        // This may fail the link itself, on a bad header for instance; the fail() after it then
        // does nothing, and the first reason stands.
        readReplies();
        fail(linkLost(unit_, socket_->errorString()));
    });
    QObject::connect(socket_.get(), &QTcpSocket::disconnected, &context_, [this] {
        readReplies();
        fail(linkLost(unit_, QStringLiteral("ユニットが接続を閉じました")));
    });
    // A socket that dropped before the signals were connected would send none of them, so its
    // state is checked once here.
    if (socket_->state() != QAbstractSocket::ConnectedState)
        fail(linkLost(unit_, socket_->errorString()));
}

ModbusLink::~ModbusLink()
{
    // Still reports to the observer and wakes waiting callers; on a link that has already failed
    // it does nothing.
    fail(linkLost(unit_, QStringLiteral("パネルの側で接続を閉じました")));
}

std::shared_ptr<LinkExchange> ModbusLink::send(QByteArray pdu)
{
    auto exchange = std::make_shared<LinkExchange>();
    exchange->request = std::move(pdu);
    // Wraps from 65535 to 0; the id only has to differ among the requests still open.
    exchange->transaction = nextTransaction_++;
    exchange->started = QDateTime::currentDateTime();
    exchange->sentAt = std::chrono::steady_clock::now();
    // The exchange ends before the caller can set wake, so a caller has to look at ended and not
    // wait for the wake alone.
    if (!open_) {
        exchange->failure = linkLost(unit_, QStringLiteral("接続はすでに切れています"));
        end(*exchange, Exchange::Outcome::LinkFailed);
        return exchange;
    }
    // Listed before the write, so that a failing write ends this exchange along with the others.
    pending_.push_back(exchange);
    // The socket buffers the frame until the event loop runs: requests sent together leave in
    // one write.
    if (socket_->write(mbapFrame(exchange->transaction, unitId_, exchange->request)) < 0)
        fail(linkLost(unit_, socket_->errorString()));
    return exchange;
}

void ModbusLink::fail(const Failure &failure, const LinkExchange *timedOut)
{
    if (!open_)
        return;
    // Cleared before anything is called out to: a wake or observer that gets back here returns at
    // once.
    open_ = false;
    // Disconnected before abort(), whose own signals would otherwise come back as a second
    // failure.
    QObject::disconnect(socket_.get(), nullptr, &context_, nullptr);
    socket_->abort();
    // The list is emptied before the first callback runs, so the loop goes over a copy that
    // nothing else can change.
    for (const std::shared_ptr<LinkExchange> &exchange : std::exchange(pending_, {})) {
        exchange->failure = failure;
        end(*exchange, exchange.get() == timedOut ? Exchange::Outcome::TimedOut
                                                  : Exchange::Outcome::LinkFailed);
    }
}

void ModbusLink::readReplies()
{
    // A read may end in the middle of a frame or bring several; the incomplete rest stays in
    // input_ for the next call.
    input_ += socket_->readAll();
    // end() calls the observer and wake, and the link may be failed from there, so open_ is tested
    // again before each frame.
    while (open_) {
        const std::optional<MbapHeader> header = mbapHeader(input_);
        if (!header)
            return;
        if (header->protocol != 0)
            return fail(badReply(unit_, QStringLiteral("MBAP ヘッダのプロトコル ID が 0x%1 です "
                                                       "(0 のはず)")
                                            .arg(header->protocol, 4, 16, QChar(u'0'))));
        if (!header->wellFormed())
            return fail(badReply(unit_, QStringLiteral("MBAP ヘッダの長さが %1 です (%2～%3 の"
                                                       "はず)")
                                            .arg(header->length)
                                            .arg(Mbap::MinLengthField)
                                            .arg(Mbap::MaxLengthField)));
        if (input_.size() < header->frameLength())
            return;
        // length includes the unit id, so a length of 6 leaves a PDU of 5 bytes behind the header.
        const QByteArray reply = input_.mid(Mbap::HeaderLength, header->length - 1);
        // Removed before the match is looked up, so a frame that answers nothing is used up as
        // well.
        input_.remove(0, header->frameLength());
        const auto match =
            std::ranges::find(pending_, header->transaction, &LinkExchange::transaction);
        if (match == pending_.end())
            continue; // late, duplicate or stray: it answers nothing open
        // Holds the exchange past the erase, which may drop the last other reference to it.
        const std::shared_ptr<LinkExchange> exchange = *match;
        pending_.erase(match);
        exchange->reply = reply;
        // The exchange gets its failure before end() wakes the caller, yet the observer sees the
        // outcome the reply itself shows. The requests still open then end with the same failure,
        // as dropped.
        if (header->unit != unitId_) {
            exchange->failure = badReply(unit_, QStringLiteral("応答のユニット ID が %1 です (%2 "
                                                               "のはず)")
                                                    .arg(header->unit)
                                                    .arg(unitId_));
            end(*exchange, answered(reply));
            return fail(*exchange->failure);
        }
        end(*exchange, answered(reply));
    }
}

void ModbusLink::end(LinkExchange &exchange, Exchange::Outcome outcome)
{
    // Set before wake runs, because the waiting side tests ended to know that it is done.
    exchange.ended = true;
    report(exchange, outcome);
    if (exchange.wake)
        exchange.wake();
}

void ModbusLink::report(const LinkExchange &sent, Exchange::Outcome outcome) const
{
    if (!observer_)
        return;
    Exchange exchange;
    exchange.started = sent.started;
    exchange.function = static_cast<quint8>(sent.request[0]);
    const QByteArrayView data = QByteArrayView(sent.request).sliced(1);
    // In an identification request data[2] is the object id, behind the MEI type and the read
    // code; count stays 0.
    if (exchange.function == DeviceId::Function) {
        exchange.address = data.size() > 2 ? static_cast<quint8>(data[2]) : 0;
    } else if (data.size() >= 4) {
        exchange.address = qFromBigEndian<quint16>(data.data());
        const bool write =
            exchange.function == WriteSingleCoil || exchange.function == WriteSingleRegister;
        // The second field of a single write is its value, not a count: 05 00 03 FF 00 is reported
        // as address 3, count 1.
        exchange.count = write ? 1 : qFromBigEndian<quint16>(data.data() + 2);
    }
    exchange.outcome = outcome;
    exchange.durationUs = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - sent.sentAt)
                              .count();
    exchange.request = sent.request;
    exchange.reply = sent.reply;
    // An exception reply cut short after its function code leaves exceptionCode at 0.
    if (outcome == Exchange::Outcome::Exception && sent.reply.size() >= 2)
        exchange.exceptionCode = static_cast<quint8>(sent.reply[1]);
    observer_(exchange);
}
