// SPDX-License-Identifier: GPL-3.0-or-later
#include "memorykeystore.h"
#include "sysinfo.h"
#include "sysinfokeys.h"
#include "tst_logic.h"

#include <QTest>

namespace {

// Checks how StartSysInfo finds and starts the tool by two routes: a first registry value with the
// program's path, and a second with a folder in which the tool is looked for. A row pairs a state
// of the first route with one of the second, setUp turns the pair into store contents, and the
// test compares the result with the file tests and starts in the store's log. The second route is
// taken only when the first value counts as missing; once that value is found, a failure ends the
// search.
const QString Tool = QStringLiteral("C:\\Program Files\\Common Files\\msinfo32.exe");
const QString Folder = QStringLiteral("C:\\Tools");
const QString FolderTool = QStringLiteral("C:\\Tools\\MSINFO32.EXE");

// What the first route finds below "...\Shared Tools\MSINFO".
enum class First
{
    // NoKey and NoValue differ in whether the key itself exists; both lead on to the second route.
    NoKey,
    NoValue,
    Tool,         // the tool's path, and it starts
    QuotedTool,   // the tool's path in quotes, as a path with blanks is often written
    ToolNotStart, // the tool's path, but it cannot be started
    // EmptyText is stored as a single NUL and NoData as zero bytes; the first reads as an empty
    // string, the second raises a failure in GetKeyValue.
    EmptyText,
    NoData,
    Binary,
    TooLong,
};

// What the second route finds below "...\Shared Tools Location".
enum class Second
{
    Nothing,
    FolderWithTool,
    QuotedFolderWithTool,
    FolderWithoutTool,
    FolderToolNotStart,
    NoData,
};

// Fills an empty store for one pair of states. A program can be started only if its path is in
// startable, so the states that must fail to start simply leave it out.
void setUp(MemoryKeyStore &store, First first, Second second)
{
    using namespace SysInfoKeys;
    const QByteArray tool = Tool.toLocal8Bit();
    // Makes the key for all other states; for NoValue this is all there is.
    if (first != First::NoKey)
        store.addKey(PathKey);
    switch (first) {
    case First::NoKey:
    case First::NoValue:
        break;
    case First::Tool:
        store.startable << Tool;
        store.setText(PathKey, PathValue, tool);
        break;
    case First::QuotedTool:
        // The unquoted path is the startable one, so the start succeeds only if the quotes were
        // taken off.
        store.startable << Tool;
        store.setText(PathKey, PathValue, '"' + tool + '"');
        break;
    case First::ToolNotStart:
        store.setText(PathKey, PathValue, tool);
        break;
    case First::EmptyText:
        store.setText(PathKey, PathValue, QByteArray());
        break;
    case First::NoData:
        store.setValue(PathKey, PathValue, KeyStore::TypeText, QByteArray());
        break;
    case First::Binary:
        // Type 3 is neither text nor number, so the read succeeds but brings no text, though the
        // bytes spell the tool's path.
        store.setValue(PathKey, PathValue, 3, tool);
        break;
    case First::TooLong:
        store.startable << Tool;
        // 42 characters of path, 1100 blanks and the NUL make 1143 bytes, over the 1024 that are
        // read.
        store.setText(PathKey, PathValue, tool + QByteArray(1100, ' '));
        break;
    }

    if (second == Second::Nothing)
        return;
    if (second == Second::NoData) {
        // The key and the value exist, but the value has no bytes at all, not even a NUL.
        store.setValue(LocationKey, LocationValue, KeyStore::TypeText, QByteArray());
        return;
    }
    const QByteArray folder = Folder.toLocal8Bit();
    store.setText(LocationKey, LocationValue,
                  second == Second::QuotedFolderWithTool ? '"' + folder + '"' : folder);
    // The set compares letter case, so the route has to ask for exactly C:\Tools\MSINFO32.EXE.
    if (second != Second::FolderWithoutTool)
        store.plainFiles << FolderTool;
    // In FolderToolNotStart the file is there but is not startable, so the route gets as far as
    // the start and fails.
    if (second == Second::FolderWithTool || second == Second::QuotedFolderWithTool)
        store.startable << FolderTool;
}

} // namespace

// Lets both enums be types of test data columns; the macros have to stand outside the namespace.
Q_DECLARE_METATYPE(First)
Q_DECLARE_METATYPE(Second)

void TestStartSysInfo::routes_data()
{
    QTest::addColumn<First>("first");
    QTest::addColumn<Second>("second");
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("secondRead");   // whether the second key is opened
    QTest::addColumn<QStringList>("tried"); // file tests and program starts, in order

    const QString start = QStringLiteral("start ");
    const QString file = QStringLiteral("file ");
    // The second route is ready to succeed here, so its absence from the log shows that it was not
    // needed.
    QTest::newRow("first route starts, second not read")
        << First::Tool << Second::FolderWithTool << true << false << QStringList{start + Tool};
    QTest::newRow("first route in quotes starts the path without them")
        << First::QuotedTool << Second::Nothing << true << false << QStringList{start + Tool};
    QTest::newRow("second folder in quotes holds the tool")
        << First::NoKey << Second::QuotedFolderWithTool << true << true
        << QStringList{file + FolderTool, start + FolderTool};
    // The second folder would have worked, but a path that was found settles the matter even when
    // it does not start.
    QTest::newRow("first program cannot start, second not tried")
        << First::ToolNotStart << Second::FolderWithTool << false << false
        << QStringList{start + Tool};
    // The start is still tried with an empty path, which leaves "start " with nothing after it in
    // the log.
    QTest::newRow("first value empty text, second not tried")
        << First::EmptyText << Second::FolderWithTool << false << false << QStringList{start};
    // The read raises a failure, so there is no start at all, and the result is false rather than
    // an exception.
    QTest::newRow("first value no data, second not tried")
        << First::NoData << Second::FolderWithTool << false << false << QStringList{};
    QTest::newRow("first value other type: the empty text fails to start")
        << First::Binary << Second::FolderWithTool << false << false << QStringList{start};
    QTest::newRow("first key missing, second folder holds the tool")
        << First::NoKey << Second::FolderWithTool << true << true
        << QStringList{file + FolderTool, start + FolderTool};
    QTest::newRow("first value missing, second folder holds the tool")
        << First::NoValue << Second::FolderWithTool << true << true
        << QStringList{file + FolderTool, start + FolderTool};
    QTest::newRow("first value over 1024 bytes counts as missing")
        << First::TooLong << Second::FolderWithTool << true << true
        << QStringList{file + FolderTool, start + FolderTool};
    // The file test says no, so no start follows it.
    QTest::newRow("second folder without the tool")
        << First::NoKey << Second::FolderWithoutTool << false << true
        << QStringList{file + FolderTool};
    QTest::newRow("second tool cannot start")
        << First::NoValue << Second::FolderToolNotStart << false << true
        << QStringList{file + FolderTool, start + FolderTool};
    // Here the second read raises the failure; the key was opened, but neither a file test nor a
    // start follows.
    QTest::newRow("second value no data")
        << First::NoKey << Second::NoData << false << true << QStringList{};
    QTest::newRow("both missing") << First::NoKey << Second::Nothing << false << true
                                  << QStringList{};
}

void TestStartSysInfo::routes()
{
    QFETCH(First, first);
    QFETCH(Second, second);
    QFETCH(bool, started);
    QFETCH(bool, secondRead);
    QFETCH(QStringList, tried);

    MemoryKeyStore store;
    setUp(store, first, second);
    QCOMPARE(StartSysInfo(store), started);

    QStringList actions;
    bool read = false;
    for (const QString &entry : store.log) {
        // Keeps only file tests and starts, since the entries for opening, querying and closing
        // keys would clutter the comparison.
        if (entry.startsWith(QStringLiteral("file ")) || entry.startsWith(QStringLiteral("start ")))
            actions << entry;
        // An open entry has a blank and the access after the key, so the blank in the prefix keeps
        // out a longer key that begins the same way.
        read = read || entry.startsWith(QStringLiteral("open ") +
                                        QString::fromLatin1(SysInfoKeys::LocationKey) + ' ');
    }
    QCOMPARE(actions, tried);
    QCOMPARE(read, secondRead);
    // Holds for every row, including those in which reading a value raised a failure.
    QCOMPARE(store.openKeys(), 0);
}

// Nothing is remembered between calls: the second one goes the same route and starts the tool
// again.
void TestStartSysInfo::pressingTwiceStartsTwice()
{
    MemoryKeyStore store;
    setUp(store, First::Tool, Second::Nothing);
    QVERIFY(StartSysInfo(store));
    QVERIFY(StartSysInfo(store));
    QCOMPARE(store.started, (QStringList{Tool, Tool}));
}
