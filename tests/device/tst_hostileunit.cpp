// SPDX-License-Identifier: GPL-3.0-or-later
// The component against a unit whose answers the test writes byte for byte: values outside
// what a unit should send, exceptions with extra bytes, duplicate and stray replies, MBAP
// lengths that cannot be. Every case ends in a value, a failure or a fresh link, never in a
// later request answered by stale bytes.

#include "awaitcall.h"
#include "failure.h"
#include "failurenumbers.h"
#include "fixtures.h"
#include "modbuszd6152.h"
#include "scriptedunit.h"

#include <QTest>

namespace {
constexpr quint8 ReadInputRegisters = 0x04;
constexpr quint8 ReadDeviceId = 0x2B;
constexpr quint8 WriteRegister = 0x06;

quint8 functionOf(const QByteArray &request)
{
    return static_cast<quint8>(request[7]);
}

// The whole status image: every register 0 but the words given, as "address:word" pairs.
QByteArray statusReply(const QByteArray &request, const std::map<int, quint16> &words = {})
{
    QByteArray pdu = QByteArray::fromHex("043e") + QByteArray(62, 0);
    for (const auto &[address, word] : words) {
        pdu[2 + 2 * address] = char(word >> 8);
        pdu[3 + 2 * address] = char(word & 0xFF);
    }
    return replyTo(request, pdu.toHex().constData());
}

QByteArray plainStatus(const QByteArray &request)
{
    return statusReply(request);
}

QByteArray identificationReply(const QByteArray &request)
{
    return replyTo(request, "2b0e0181000003"
                            "000141"
                            "010142"
                            "020143");
}

// Writes are echoed.
QByteArray echo(const QByteArray &request)
{
    return request;
}

// A unit that answers as it should, except where the test's answer says otherwise.
ScriptedUnit::Answer usual(const std::function<QByteArray(const QByteArray &)> &status)
{
    return [status](const QByteArray &request) {
        switch (functionOf(request)) {
        case ReadInputRegisters:
            return status(request);
        case ReadDeviceId:
            return identificationReply(request);
        default:
            return echo(request);
        }
    };
}

std::unique_ptr<ModbusZD6152> componentFor(const ScriptedUnit &unit, qint32 timeout = 500)
{
    auto component = std::make_unique<ModbusZD6152>();
    component->HostIP(QStringLiteral("127.0.0.1"));
    component->HostPort(unit.port());
    component->TimeOut(timeout);
    return component;
}

} // namespace

class tst_HostileUnit : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeAsTheUnitSendsThem();
    void strayBytesNeverAnswerALaterRequest_data();
    void strayBytesNeverAnswerALaterRequest();
    void junkAfterAReplyCostsOneTimeOut();
    void impossibleLengthsEndInATimeOut_data();
    void impossibleLengthsEndInATimeOut();
};

// A state of 2 or 0xFFFF and an output of 300 are passed on as the values 2, -1 and 300.
void tst_HostileUnit::valuesComeAsTheUnitSendsThem()
{
    using namespace RegisterMap;
    ScriptedUnit unit(usual([](const QByteArray &request) {
        return statusReply(request, {{DiFirst + 1, 2}, {DoFirst, 0xFFFF}, {AoutFirst, 300}});
    }));
    const auto component = componentFor(unit);
    awaitCall(component->GetStatus());
    QCOMPARE(component->GetDi(2), QVariant(2));
    QCOMPARE(component->GetDo(1), QVariant(-1));
    QCOMPARE(component->GetAout(1), QVariant(300));
    QCOMPARE(awaitCall(component->DevInfo3()), QVariant(QStringLiteral("C")));
}

void tst_HostileUnit::strayBytesNeverAnswerALaterRequest_data()
{
    QTest::addColumn<QByteArray>("afterFirstWrite"); // sent after the first write's reply
    QTest::addColumn<bool>("asException");           // the first write is refused instead
    QTest::newRow("exception with an extra byte") << QByteArray() << true;
    QTest::newRow("the reply twice") << QByteArray("echo") << false;
    QTest::newRow("a stray reply of another transaction")
        << QByteArray::fromHex("7777000000060206000000ff") << false;
}

// After the first write's odd answer, the next writes still read their own replies: 17 is
// answered as 17, never by what came before.
void tst_HostileUnit::strayBytesNeverAnswerALaterRequest()
{
    QFETCH(QByteArray, afterFirstWrite);
    QFETCH(bool, asException);
    int writes = 0;
    ScriptedUnit odd([&](const QByteArray &request) -> QByteArray {
        if (functionOf(request) != WriteRegister)
            return usual(plainStatus)(request);
        if (++writes > 1)
            return echo(request);
        if (asException)
            return replyTo(request, "860200");
        return echo(request) + (afterFirstWrite == "echo" ? echo(request) : afterFirstWrite);
    });
    const auto component = componentFor(odd);
    awaitCall(component->GetStatus());
    const qint32 first = failureOf([&] { awaitCall(component->SetAout(1, -1)); });
    QCOMPARE(first, asException ? FailureNumber::DeviceExceptionBase + 2 : 0);
    QCOMPARE(failureOf([&] { awaitCall(component->SetAout(-1, 17)); }), 0);
    QCOMPARE(failureOf([&] { awaitCall(component->SetPwm(17, -1, -1)); }), 0);
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }), 0);
    QCOMPARE(odd.connections(), 1);
}

// Bytes that are no frame at all, after a good reply, run into the next reply: that command
// fails as a time-out rather than read them, and the one after it succeeds on a new link.
void tst_HostileUnit::junkAfterAReplyCostsOneTimeOut()
{
    int writes = 0;
    ScriptedUnit unit([&](const QByteArray &request) -> QByteArray {
        if (functionOf(request) != WriteRegister)
            return usual(plainStatus)(request);
        return ++writes == 1 ? echo(request) + QByteArray::fromHex("ffff01") : echo(request);
    });
    const auto component = componentFor(unit);
    awaitCall(component->GetStatus());
    QCOMPARE(failureOf([&] { awaitCall(component->SetAout(1, -1)); }), 0);
    QCOMPARE(failureOf([&] { awaitCall(component->SetAout(-1, 17)); }), FailureNumber::TimedOut);
    QCOMPARE(failureOf([&] { awaitCall(component->SetPwm(17, -1, -1)); }), 0);
    QCOMPARE(unit.connections(), 2);
}

void tst_HostileUnit::impossibleLengthsEndInATimeOut_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("MBAP length 0") << 0;
    QTest::newRow("MBAP length 0xFFFF") << 0xFFFF;
}

// A status reply whose MBAP length cannot be waits for bytes that never come: the call fails
// as a time-out, the link is dropped, and the next call succeeds on a new one.
void tst_HostileUnit::impossibleLengthsEndInATimeOut()
{
    QFETCH(int, length);
    int statusReads = 0;
    ScriptedUnit unit(usual([&](const QByteArray &request) {
        const QByteArray good = statusReply(request);
        return ++statusReads == 1 ? replyTo(request, good.mid(7).toHex().constData(), length)
                                  : good;
    }));
    const auto component = componentFor(unit);
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }), FailureNumber::TimedOut);
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }), 0);
    QCOMPARE(unit.connections(), 2);
}

QTEST_GUILESS_MAIN(tst_HostileUnit)
#include "tst_hostileunit.moc"
