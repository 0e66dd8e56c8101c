// SPDX-License-Identifier: GPL-3.0-or-later
// Read Device Identification framing on both sides, and how it copes with malformed bytes.

#include "deviceid.h"
#include "modbusframes.h"
#include "replyframes.h"

#include <QTest>
#include <random>

using Kind = DeviceIdReply::Kind;

namespace {
// A whole frame: MBAP header with the right length, then the PDU given in hex.
QByteArray frameOf(const char *pduHex, quint16 transaction = 1, quint8 unit = 0xFF)
{
    const QByteArray pdu = QByteArray::fromHex(pduHex);
    QByteArray frame;
    for (const int byte :
         {transaction >> 8, transaction & 0xFF, 0, 0, static_cast<int>(pdu.size() + 1) >> 8,
          static_cast<int>(pdu.size() + 1) & 0xFF, int(unit)})
        frame.append(static_cast<char>(byte));
    return frame + pdu;
}

const DeviceIdObjects sampleObjects{QByteArrayLiteral("A"), QByteArrayLiteral("BC"), QByteArray()};
} // namespace

class tst_DeviceId : public QObject
{
    Q_OBJECT

private slots:
    void requestFrame();
    void frameLength_data();
    void frameLength();
    void parsesObjectsAndExceptions();
    void refusesMalformedReplies_data();
    void refusesMalformedReplies();
    void serverAnswers_data();
    void serverAnswers();
    void longObjectsSpreadOverReplies();
    void survivesDamagedBytes();
};

void tst_DeviceId::requestFrame()
{
    QCOMPARE(deviceIdRequest(0x1234, 0xFF, DeviceId::BasicStream, 2),
             QByteArray::fromHex("123400000005ff2b0e0102"));
}

void tst_DeviceId::frameLength_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("length");
    QTest::newRow("six bytes: wait for more") << QByteArray::fromHex("000100000006") << 0;
    QTest::newRow("shortest") << QByteArray::fromHex("00010000000201") << 8;
    QTest::newRow("longest") << QByteArray::fromHex("0001000000fe01") << 260;
    QTest::newRow("protocol id 1") << QByteArray::fromHex("00010001000601") << -1;
    QTest::newRow("length 1") << QByteArray::fromHex("00010000000101") << -1;
    QTest::newRow("length 255") << QByteArray::fromHex("0001000000ff01") << -1;
    QTest::newRow("length 0xFFFF") << QByteArray::fromHex("00010000ffff01") << -1;
}

void tst_DeviceId::frameLength()
{
    QFETCH(QByteArray, header);
    QFETCH(int, length);
    QCOMPARE(mbapFrameLength(header), length);
}

void tst_DeviceId::parsesObjectsAndExceptions()
{
    const DeviceIdReply objects = parseDeviceIdResponse(QByteArray::fromHex("2b0e0181ff0202"
                                                                            "000141"
                                                                            "01024243"),
                                                        DeviceId::BasicStream);
    QCOMPARE(objects.kind, Kind::Objects);
    QVERIFY(objects.moreFollows);
    QCOMPARE(objects.nextObjectId, 2);
    QCOMPARE(objects.objects.size(), 2u);
    QCOMPARE(objects.objects[1], (std::pair<quint8, QByteArray>(1, "BC")));

    const DeviceIdReply exception =
        parseDeviceIdResponse(QByteArray::fromHex("ab02"), DeviceId::BasicStream);
    QCOMPARE(exception.kind, Kind::Exception);
    QCOMPARE(exception.exceptionCode, 2);
}

// Each malformed reply says what is wrong with it, with the value it found.
void tst_DeviceId::refusesMalformedReplies_data()
{
    QTest::addColumn<QByteArray>("pdu");
    QTest::addColumn<QString>("fault");
    const QByteArray good = QByteArray::fromHex("2b0e01810000020001410100");
    QVERIFY(parseDeviceIdResponse(good, 1).kind == Kind::Objects);
    const auto row = [](const char *name, const QByteArray &pdu, const char *fault) {
        QTest::newRow(name) << pdu << QString::fromUtf8(fault);
    };
    const auto hex = [](const char *digits) { return QByteArray::fromHex(digits); };

    row("empty", QByteArray(), "PDU が 0 バイト");
    row("longer than a PDU can be", good + QByteArray(250, 0), "PDU が 262 バイト");
    row("other function", hex("2c0e01810000020001410100"), "関数コードが 0x2c");
    row("other MEI type", hex("2b0d01810000020001410100"), "MEI 種別が 0x0d");
    row("other read code", hex("2b0e04810000020001410100"), "読み出しコードが 4");
    row("more follows 0x01", hex("2b0e01810100020001410100"), "続きの有無が 0x01");
    row("object runs past the end", hex("2b0e010100000100054142"),
        "オブジェクト 0x00 の長さ 5 が応答の残り 2 バイトを超えます");
    row("more objects counted than sent", hex("2b0e0181000003000141"),
        "オブジェクト数 3 に対してオブジェクトが 1 個");
    row("an object count of 255", hex("2b0e01810000ff000141"), "オブジェクト数 255");
    row("object header cut", hex("2b0e018100000100"),
        "オブジェクト数 1 に対してオブジェクトが 0 個");
    row("trailing byte", hex("2b0e0181000001000141ff"), "後に 1 バイト余ります");
    row("PDU header cut", hex("2b0e018100"), "応答が 5 バイトしかありません");
    row("exception without code", hex("ab"), "例外コードが読めません");
    row("exception code 0", hex("ab00"), "例外コードが読めません");
    row("exception with extra byte", hex("ab0200"), "例外コードが読めません");
}

void tst_DeviceId::refusesMalformedReplies()
{
    QFETCH(QByteArray, pdu);
    QFETCH(QString, fault);
    const DeviceIdReply reply = parseDeviceIdResponse(pdu, DeviceId::BasicStream);
    QCOMPARE(reply.kind, Kind::Malformed);
    QVERIFY2(reply.fault.contains(fault), qPrintable(reply.fault));
}

void tst_DeviceId::serverAnswers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("stream from object 0") << frameOf("2b0e0100")
                                          << frameOf("2b0e018100000300014101024243"
                                                     "0200");
    QTest::newRow("stream from object 1") << frameOf("2b0e0101")
                                          << frameOf("2b0e01810000020102424302"
                                                     "00");
    QTest::newRow("stream from an unknown object restarts")
        << frameOf("2b0e0107")
        << frameOf("2b0e018100000300014101024243"
                   "0200");
    QTest::newRow("one object") << frameOf("2b0e0402")
                                << frameOf("2b0e0481000001"
                                           "0200");
    QTest::newRow("unknown object alone") << frameOf("2b0e0403") << frameOf("ab02");
    QTest::newRow("read code 0") << frameOf("2b0e0000") << frameOf("ab03");
    QTest::newRow("read code 5") << frameOf("2b0e0500") << frameOf("ab03");
    QTest::newRow("other MEI type") << frameOf("2b0d0100") << frameOf("ab01");
    QTest::newRow("request too long") << frameOf("2b0e010000") << frameOf("ab03");
    QTest::newRow("request too short") << frameOf("2b0e01") << frameOf("ab03");
    QTest::newRow("transaction and unit are echoed") << frameOf("2b0e0402", 0xBEEF, 7)
                                                     << frameOf("2b0e0481000001"
                                                                "0200",
                                                                0xBEEF, 7);
}

void tst_DeviceId::serverAnswers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QCOMPARE(answerDeviceIdRequest(request, sampleObjects).toHex(), reply.toHex());
}

void tst_DeviceId::longObjectsSpreadOverReplies()
{
    const DeviceIdObjects objects{QByteArray(DeviceId::MaxObjectLength, 'v'),
                                  QByteArray(DeviceId::MaxObjectLength + 10, 'p'),
                                  QByteArray(100, 'r')};
    DeviceIdObjects received;
    quint8 next = 0;
    int requests = 0;
    for (bool more = true; more; ++requests) {
        const QByteArray reply =
            answerDeviceIdRequest(deviceIdRequest(9, 0xFF, DeviceId::BasicStream, next), objects);
        QVERIFY(reply.size() <= MaxAduLength);
        QCOMPARE(mbapFrameLength(reply), reply.size());
        const DeviceIdReply parsed =
            parseDeviceIdResponse(reply.sliced(Mbap::HeaderLength), DeviceId::BasicStream);
        QCOMPARE(parsed.kind, Kind::Objects);
        for (const auto &[id, value] : parsed.objects)
            received[id] = value;
        more = parsed.moreFollows;
        next = parsed.nextObjectId;
    }
    QCOMPARE(requests, 3);
    QCOMPARE(received[0], objects[0]);
    QCOMPARE(received[1], objects[1].left(DeviceId::MaxObjectLength));
    QCOMPARE(received[2], objects[2]);
}

void tst_DeviceId::survivesDamagedBytes()
{
    const QByteArray reply = frameOf("2b0e018100000300014101024243"
                                     "0200");
    const QByteArray pdu = reply.sliced(Mbap::HeaderLength);
    for (qsizetype size = 0; size < pdu.size(); ++size)
        QCOMPARE(parseDeviceIdResponse(pdu.left(size), 1).kind, Kind::Malformed);

    std::mt19937 random(6152);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        QByteArray damaged = round % 2 ? reply : frameOf("2b0e0100");
        const int changes = 1 + round % 4;
        for (int i = 0; i < changes; ++i)
            damaged[byte(random) % damaged.size()] = static_cast<char>(byte(random));
        damaged.truncate(damaged.size() - round % 3);
        const DeviceIdReply parsed = parseDeviceIdResponse(
            damaged.sliced(std::min<qsizetype>(Mbap::HeaderLength, damaged.size())), 1);
        if (parsed.kind == Kind::Objects)
            for (const auto &object : parsed.objects)
                QVERIFY(object.second.size() < damaged.size());
        const QByteArray answer = answerDeviceIdRequest(damaged, sampleObjects);
        if (damaged.size() > Mbap::HeaderLength)
            QCOMPARE(mbapFrameLength(answer), answer.size());
        else
            QVERIFY(answer.isEmpty() && exceptionFrame(damaged, 1).isEmpty());
    }
}

QTEST_APPLESS_MAIN(tst_DeviceId)
#include "tst_deviceid.moc"
