// SPDX-License-Identifier: GPL-3.0-or-later
// The component against a unit whose answers the test writes byte for byte: values outside
// what a unit should send, exceptions with extra bytes, duplicate and stray replies, replies
// that are not this unit's, and every kind of bad reply. Every case ends in a value, a failure
// that says what was wrong, or a fresh link, never in a later request answered by stale bytes.

#include "awaitcall.h"
#include "failure.h"
#include "failurenumbers.h"
#include "fixtures.h"
#include "modbuszd6152.h"
#include "scriptedunit.h"

#include <QTest>

namespace {
constexpr quint8 ReadCoils = 0x01;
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

// The four relays, all off.
QByteArray relayReply(const QByteArray &request)
{
    return replyTo(request, "010100");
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
        case ReadCoils:
            return relayReply(request);
        default:
            return echo(request);
        }
    };
}

enum class Operation
{
    Status,
    Relays,
    Write,
    Identification
};

void run(ModbusZD6152 &component, Operation operation)
{
    qint32 on = 1, unchanged = -1;
    switch (operation) {
    case Operation::Status:
        awaitCall(component.GetStatus());
        break;
    case Operation::Relays:
        awaitCall(component.SetDo(unchanged, on, unchanged, unchanged));
        break;
    case Operation::Write:
        awaitCall(component.SetAout(-1, 0x11));
        break;
    case Operation::Identification:
        awaitCall(component.DevInfo1());
        break;
    }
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

using Answer = ScriptedUnit::Answer;
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Operation)

class tst_HostileUnit : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeAsTheUnitSendsThem();
    void strayBytesNeverAnswerALaterRequest_data();
    void strayBytesNeverAnswerALaterRequest();
    void junkAfterAReplyFailsTheNextCommand();
    void badRepliesSayWhatWasWrong_data();
    void badRepliesSayWhatWasWrong();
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

// Bytes that are no frame at all, after a good reply, run into the next reply's header: that
// command fails as bad data rather than read them, and the one after it succeeds on a new link.
void tst_HostileUnit::junkAfterAReplyFailsTheNextCommand()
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
    QCOMPARE(failureOf([&] { awaitCall(component->SetAout(-1, 17)); }), FailureNumber::BadData);
    QCOMPARE(failureOf([&] { awaitCall(component->SetPwm(17, -1, -1)); }), 0);
    QCOMPARE(unit.connections(), 2);
}

void tst_HostileUnit::badRepliesSayWhatWasWrong_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Answer>("bad");
    QTest::addColumn<QString>("said");
    using O = Operation;
    const auto row = [](const char *name, Operation operation, Answer bad, const char *said) {
        QTest::newRow(name) << operation << bad << QString::fromUtf8(said);
    };
    // The status reply of unit 7, whose values must not be taken for this unit's.
    const auto otherUnit = [](const QByteArray &request) {
        QByteArray reply = statusReply(request, {{0, 1234}, {1, 2345}, {2, 3456}, {3, 4567}});
        reply[6] = 7;
        return reply;
    };
    const auto protocol = [](quint16 id) {
        return [id](const QByteArray &request) {
            QByteArray reply = plainStatus(request);
            reply[2] = char(id >> 8);
            reply[3] = char(id & 0xFF);
            return reply;
        };
    };
    const auto length = [](int mbapLength) {
        return [mbapLength](const QByteArray &request) {
            return replyTo(request, plainStatus(request).mid(7).toHex().constData(), mbapLength);
        };
    };
    const auto pdu = [](const char *hex) {
        return [hex](const QByteArray &request) { return replyTo(request, hex); };
    };
    const QByteArray zeros(62, 0);
    const QByteArray shortImage = "043e" + QByteArray(60, 0).toHex();
    const QByteArray oversized = "04ff" + zeros.toHex();

    row("unit id 7", O::Status, otherUnit, "ユニット ID が 7 です (255 のはず)");
    row("protocol id 1", O::Status, protocol(1), "プロトコル ID が 0x0001");
    row("protocol id 0xFFFF", O::Status, protocol(0xFFFF), "プロトコル ID が 0xffff");
    row("MBAP length 0", O::Status, length(0), "MBAP ヘッダの長さが 0 です");
    row("MBAP length 0xFFFF", O::Status, length(0xFFFF), "MBAP ヘッダの長さが 65535 です");
    row("another function's reply", O::Status, pdu("0302abcd"),
        "関数コード 0x04 への応答の関数コードが 0x03 です");
    row("exception without its code", O::Status, pdu("84"), "例外コードがありません");
    row(
        "status byte count 255", O::Status,
        [oversized](const QByteArray &request) { return replyTo(request, oversized); },
        "状態の応答のバイト数が 255 です (62 のはず)");
    row(
        "status shorter than its byte count", O::Status,
        [shortImage](const QByteArray &request) { return replyTo(request, shortImage); },
        "状態の応答のバイト数 62 に対してデータが 60 バイトです");
    row("relays read back with two bytes", O::Relays, pdu("01020000"),
        "リレーの応答のバイト数が 2 です (1 のはず)");
    row("write answered with another value", O::Write, pdu("0600010002"),
        "書き込みの応答 (00 01 00 02) が要求 (00 01 00 11) と一致しません");
    row("identification of MEI type 0x0D", O::Identification, pdu("2b0d0181000000"),
        "MEI 種別が 0x0d");
    row("identification counting 255 objects", O::Identification, pdu("2b0e01810000ff000141"),
        "オブジェクト数 255");
    row("identification going round in a loop", O::Identification, pdu("2b0e0181ff0001000141"),
        "続きのオブジェクト番号 0x00 は不正です");
    row("identification without object 2", O::Identification,
        pdu("2b0e018100000200014101"
            "0142"),
        "オブジェクト 0x02 がありません");
}

// Each kind of bad reply fails its call as bad data with a description that names the field
// and the value found; nothing of the reply is taken, and the next call succeeds on a new link.
void tst_HostileUnit::badRepliesSayWhatWasWrong()
{
    QFETCH(Operation, operation);
    QFETCH(Answer, bad);
    QFETCH(QString, said);
    bool answeredBadly = false;
    const quint8 function = std::array{ReadInputRegisters, ReadCoils, WriteRegister,
                                       ReadDeviceId}[static_cast<int>(operation)];
    ScriptedUnit unit([&](const QByteArray &request) {
        if (functionOf(request) == function && !std::exchange(answeredBadly, true))
            return bad(request);
        return usual(plainStatus)(request);
    });
    const auto component = componentFor(unit);
    const Failure failure = failureFrom([&] { run(*component, operation); });
    QCOMPARE(failure.number(), FailureNumber::BadData);
    QVERIFY2(failure.description().contains(said), qPrintable(failure.description()));
    QCOMPARE(failureOf([&] { component->GetAin(1); }), FailureNumber::NoStatus);
    QCOMPARE(failureOf([&] { run(*component, operation); }), 0);
    QCOMPARE(unit.connections(), 2);
}

QTEST_GUILESS_MAIN(tst_HostileUnit)
#include "tst_hostileunit.moc"
