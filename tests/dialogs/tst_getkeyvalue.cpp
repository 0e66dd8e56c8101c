// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"
#include "memorykeystore.h"
#include "sysinfo.h"
#include "tst_logic.h"

#include <QTest>

namespace {
// Checks GetKeyValue, which reads one registry value into a string, against a MemoryKeyStore. Each
// row sets up a key and perhaps a value, passes KeyVal in as "entry" and compares the result and
// what has become of KeyVal. The store's log and its count of open keys then show that the key was
// closed again, also when the call ends in a Failure.
const std::string Key = "SOFTWARE\\Test";
const std::string Name = "PATH";

// How much of the path to the value exists: no key, a key without the value, or both.
enum class Stored
{
    NoKey,
    NoValue,
    Value
};

// Builds data that may hold zero bytes, which a QByteArray made from a bare string literal would
// end at.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (unsigned char c : list)
        b.append(static_cast<char>(c));
    return b;
}
} // namespace

// Lets Stored be the type of a test data column; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Stored)

void TestGetKeyValue::readsOneValue_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QByteArray>("keyVal"); // KeyVal on return; it enters as "entry"

    const QByteArray entry = "entry";
    const uint text = KeyStore::TypeText, number = KeyStore::TypeNumber;
    // A value that cannot be found clears KeyVal instead of leaving "entry" in it.
    QTest::newRow("missing key") << Stored::NoKey << text << QByteArray() << false << QByteArray();
    QTest::newRow("missing value")
        << Stored::NoValue << text << QByteArray() << false << QByteArray();
    QTest::newRow("text less its NUL")
        << Stored::Value << text << QByteArray("C:\\Tools\\msinfo32.exe") + '\0' << true
        << QByteArray("C:\\Tools\\msinfo32.exe");
    QTest::newRow("text without a NUL")
        << Stored::Value << text << QByteArray("abc") << true << QByteArray("abc");
    // The length is given because the array would otherwise end at the first NUL. Of the four
    // bytes only the last is dropped, so three remain.
    QTest::newRow("text less only one of two NULs")
        << Stored::Value << text << QByteArray("ab\0\0", 4) << true << QByteArray("ab\0", 3);
    QTest::newRow("empty text") << Stored::Value << text << QByteArray(1, '\0') << true
                                << QByteArray();
    // 1023 characters and the NUL make 1024 bytes, the most that is read.
    QTest::newRow("text of 1024 bytes fits")
        << Stored::Value << text << QByteArray(1023, 'y') + '\0' << true << QByteArray(1023, 'y');
    // One byte more, 1025 in all: the store answers MoreData, and the caller sees the same as for
    // a missing value.
    QTest::newRow("text over 1024 bytes counts as missing")
        << Stored::Value << text << QByteArray(1024, 'x') + '\0' << false << QByteArray();
    // The lowest byte comes first: 0x05 + 0x01 * 256 = 261.
    QTest::newRow("number 05 01 00 00")
        << Stored::Value << number << bytes({0x05, 0x01, 0x00, 0x00}) << true << QByteArray("261");
    QTest::newRow("number is unsigned")
        << Stored::Value << number << bytes({0xff, 0xff, 0xff, 0xff}) << true
        << QByteArray("4294967295");
    QTest::newRow("number top bit")
        << Stored::Value << number << bytes({0, 0, 0, 0x80}) << true << QByteArray("2147483648");
    // Bytes that are not there count as zero, so two bytes give the same 261.
    QTest::newRow("short number") << Stored::Value << number << bytes({0x05, 0x01}) << true
                                  << QByteArray("261");
    // Types other than text and number are read with success but leave KeyVal as it was, so a
    // caller has to set it beforehand.
    QTest::newRow("binary keeps KeyVal")
        << Stored::Value << 3u << bytes({1, 2, 3}) << true << entry;
    QTest::newRow("expandable text keeps KeyVal")
        << Stored::Value << 2u << QByteArray("%SystemRoot%") + '\0' << true << entry;
}

void TestGetKeyValue::readsOneValue()
{
    QFETCH(Stored, stored);
    QFETCH(uint, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, read);
    QFETCH(QByteArray, keyVal);

    MemoryKeyStore store;
    if (stored != Stored::NoKey)
        store.addKey(Key);
    if (stored == Stored::Value)
        store.setValue(Key, Name, type, data);

    std::string KeyVal = "entry";
    QCOMPARE(GetKeyValue(store, KeyStore::LocalMachine, Key, Name, KeyVal), read);
    QCOMPARE(QByteArray::fromStdString(KeyVal), keyVal);

    // Opened for reading only, and closed on every way out.
    QVERIFY(!store.log.isEmpty());
    QCOMPARE(store.log.first(), QStringLiteral("open SOFTWARE\\Test 0x20019"));
    QCOMPARE(store.openKeys(), 0);
    QVERIFY(!store.log.contains(QStringLiteral("bad handle")));
    // With no key there was no handle, and so there is nothing to close.
    if (stored != Stored::NoKey)
        QCOMPARE(store.log.last(), QStringLiteral("close SOFTWARE\\Test"));
}

void TestGetKeyValue::valueWithNoDataIsAnError_data()
{
    QTest::addColumn<uint>("type");
    QTest::newRow("text") << uint(KeyStore::TypeText);
    QTest::newRow("number") << uint(KeyStore::TypeNumber);
    QTest::newRow("binary") << 3u;
}

void TestGetKeyValue::valueWithNoDataIsAnError()
{
    QFETCH(uint, type);
    MemoryKeyStore store;
    // setValue also creates the key. The value is there with zero bytes, unlike the empty text
    // above, which has its NUL.
    store.setValue(Key, Name, type, QByteArray());

    std::string KeyVal = "entry";
    try {
        GetKeyValue(store, KeyStore::LocalMachine, Key, Name, KeyVal);
        QFAIL("no failure raised");
    } catch (const Failure &failure) {
        QCOMPARE(failure.number(), FailureNumber::InvalidArgument);
        QVERIFY(failure.description().contains(QStringLiteral("PATH")));
    }
    // The failure passed through GetKeyValue while the key was open, and the key must be closed
    // all the same.
    QCOMPARE(store.openKeys(), 0);
    QCOMPARE(store.log.last(), QStringLiteral("close SOFTWARE\\Test"));
}
