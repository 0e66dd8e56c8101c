// SPDX-License-Identifier: GPL-3.0-or-later
#include "sysinfo.h"
#include "sysinfokeys.h"
#include "toolpathkeystore.h"
#include "tst_widgets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A program that notes how many arguments it got in "started" beside itself.
void writeTool(const QString &path)
{
    // A failed QVERIFY returns from this helper only, so the calling test goes on and fails later
    // where it needs the tool.
    QFile tool(path);
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\necho \"$#\" >> \"${0%/*}/started\"\n");
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Replaces PATH for the whole process instead of extending it, so tools installed on the machine
// cannot affect the result.
void setPath(const QString &path)
{
    qputenv("PATH", QFile::encodeName(path));
}

} // namespace

// Qt Test calls init() before each test function and cleanup() after it, even after a failure, so
// one test's PATH does not reach the next.
void TestToolPathKeyStore::init()
{
    savedPath_ = qgetenv("PATH");
}

void TestToolPathKeyStore::cleanup()
{
    qputenv("PATH", savedPath_);
}

void TestToolPathKeyStore::answersTheFirstRouteOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tool = dir.filePath(QStringLiteral("kinfocenter"));
    writeTool(tool);
    setPath(dir.path());

    ToolPathKeyStore store;
    std::string KeyVal;
    QVERIFY(GetKeyValue(store, KeyStore::LocalMachine, SysInfoKeys::PathKey, SysInfoKeys::PathValue,
                        KeyVal));
    QCOMPARE(QString::fromLocal8Bit(KeyVal), tool);

    // Filled beforehand so that the emptiness check proves the failed lookup cleared it.
    KeyVal = "entry";
    QVERIFY(!GetKeyValue(store, KeyStore::LocalMachine, SysInfoKeys::PathKey, "Other", KeyVal));
    QVERIFY(KeyVal.empty());
    QVERIFY(!GetKeyValue(store, KeyStore::LocalMachine, SysInfoKeys::LocationKey,
                         SysInfoKeys::LocationValue, KeyVal));
    // The right key and value below another root must fail too.
    QVERIFY(!GetKeyValue(store, 0x80000001u, SysInfoKeys::PathKey, SysInfoKeys::PathValue, KeyVal));
}

void TestToolPathKeyStore::prefersTheFirstCandidate()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // With every candidate present, only their order can decide which one is answered.
    for (const QString &name : ToolPathKeyStore::candidates())
        writeTool(dir.filePath(name));
    setPath(dir.path());

    ToolPathKeyStore store;
    std::string KeyVal;
    QVERIFY(GetKeyValue(store, KeyStore::LocalMachine, SysInfoKeys::PathKey, SysInfoKeys::PathValue,
                        KeyVal));
    QCOMPARE(QString::fromLocal8Bit(KeyVal), dir.filePath(QStringLiteral("hardinfo")));
}

void TestToolPathKeyStore::noToolOnThePath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    setPath(dir.path());
    ToolPathKeyStore store;
    QVERIFY(!StartSysInfo(store));
}

void TestToolPathKeyStore::startsTheToolWithoutArguments()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeTool(dir.filePath(QStringLiteral("gnome-system-monitor")));
    setPath(dir.path());

    ToolPathKeyStore store;
    QVERIFY(StartSysInfo(store));
    // The second start shows that the first does not block another; each must add its own line.
    QVERIFY(StartSysInfo(store));
    const auto started = [&dir] {
        QFile file(dir.filePath(QStringLiteral("started")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The scripts run on their own, so the file is polled. Until it exists, started() gives an
    // empty array, which simply does not match. Each "0" is one run without arguments.
    QTRY_COMPARE_WITH_TIMEOUT(started(), QByteArray("0\n0\n"), 20000);
    QVERIFY(!store.startProgram(dir.filePath(QStringLiteral("missing")).toStdString()));
    QVERIFY(!store.startProgram(std::string()));
}

void TestToolPathKeyStore::plainFileTest()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Opening for writing is enough to create the files; they stay empty.
    for (const char *name : {"plain", ".hidden"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ToolPathKeyStore store;
    const auto at = [&dir](const char *name) {
        return dir.filePath(QString::fromLatin1(name)).toLocal8Bit().toStdString();
    };
    QVERIFY(store.isPlainFile(at("plain")));
    QVERIFY(!store.isPlainFile(at("folder")));
    QVERIFY(!store.isPlainFile(at(".hidden")));
    QVERIFY(!store.isPlainFile(at("missing")));
}
