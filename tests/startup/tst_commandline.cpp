// SPDX-License-Identifier: GPL-3.0-or-later
#include "appidentity.h"
#include "commandline.h"
#include "tst_startup.h"

#include <QProcess>
#include <QTest>

namespace {

// Puts the program's name in front, where a real argument list has it, and reads with a new
// PanelCommandLine each time, so that nothing carries over between two calls in one test.
StartRequest readLine(const QStringList &options)
{
    PanelCommandLine commandLine;
    return commandLine.read(QStringList{QStringLiteral("zd6152-panel")} + options);
}

} // namespace

// Qt Test runs this once before the first test, so the application's identity is set for all of
// them.
void TestCommandLine::initTestCase()
{
    setApplicationIdentity();
}

void TestCommandLine::optionsFillTheStartValues_data()
{
    // Qt Test wants each cell to have exactly its column's type, which is why the rows below write
    // qint16(3) for the interval and a plain int for the ports and the timeout.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint32>("port");
    QTest::addColumn<qint16>("interval");
    QTest::addColumn<qint32>("timeOut");
    QTest::addColumn<qint32>("eventPort");

    const QString factoryHost = FactoryDefault::HostIP;
    // The expected result for an empty command line: port 20000, interval 3, timeout 5000 and
    // event port 20001. Each later row repeats these for the options it doesn't give, so an option
    // that disturbed another's value would show.
    QTest::newRow("no options: the defaults")
        << QStringList{} << factoryHost << 20000 << qint16(3) << 5000 << 20001;
    QTest::newRow("--host") << QStringList{"--host", "127.0.0.1"} << "127.0.0.1" << 20000
                            << qint16(3) << 5000 << 20001;
    QTest::newRow("--host=, IPv6")
        << QStringList{"--host=::1"} << "::1" << 20000 << qint16(3) << 5000 << 20001;
    QTest::newRow("--port") << QStringList{"--port", "20100"} << factoryHost << 20100 << qint16(3)
                            << 5000 << 20001;
    QTest::newRow("--interval") << QStringList{"--interval", "10"} << factoryHost << 20000
                                << qint16(10) << 5000 << 20001;
    QTest::newRow("--timeout") << QStringList{"--timeout", "250"} << factoryHost << 20000
                               << qint16(3) << 250 << 20001;
    QTest::newRow("--event-port") << QStringList{"--event-port", "20201"} << factoryHost << 20000
                                  << qint16(3) << 5000 << 20201;
    // Each value differs from its default, and the two zeros show that 0 is taken as a value and
    // not as an option left out.
    QTest::newRow("all five") << QStringList{"--host",       "localhost", "--port",    "1502",
                                             "--interval",   "0",         "--timeout", "100",
                                             "--event-port", "0"}
                              << "localhost" << 1502 << qint16(0) << 100 << 0;
    // Blanks around a number are ignored and a half goes to the even neighbour: 2.5 becomes 2, but
    // 3.5 becomes 4. The timeout of -5 is accepted, so the reading tests only whether a number
    // fits its type.
    QTest::newRow("read as the dialog reads: blanks, sign, half to even")
        << QStringList{"--port",    " 7 ", "--interval",   "2.5",
                       "--timeout", "-5",  "--event-port", "3.5"}
        << factoryHost << 7 << qint16(2) << -5 << 4;
    // The largest port and the smallest interval and timeout that their types can hold. The lowest
    // 32-bit value is written as a subtraction because the literal 2147483648 doesn't fit an int.
    QTest::newRow("the edges of the types")
        << QStringList{"--port", "2147483647", "--interval", "-32768", "--timeout", "-2147483648"}
        << factoryHost << 2147483647 << qint16(-32768) << qint32(-2147483647 - 1) << 20001;
    QTest::newRow("the last of a repeated option")
        << QStringList{"--port", "1", "--port", "2"} << factoryHost << 2 << qint16(3) << 5000
        << 20001;
}

void TestCommandLine::optionsFillTheStartValues()
{
    QFETCH(QStringList, options);
    const StartRequest request = readLine(options);
    // Checked first, since the values mean something only when the request is to run.
    QCOMPARE(request.action, StartRequest::Run);
    // QTEST compares with the current row's cell in the named column, so that cell needs no QFETCH
    // of its own.
    QTEST(request.values.HostIP, "host");
    QTEST(request.values.RemotePort, "port");
    QTEST(request.values.Interval, "interval");
    QTEST(request.values.TimeOut, "timeOut");
    QTEST(request.values.EvtRcvPort, "eventPort");
}

void TestCommandLine::refusedValuesNameTheOption_data()
{
    QTest::addColumn<QStringList>("options");
    // The text that the message must contain, not the whole message.
    QTest::addColumn<QString>("named");

    QTest::newRow("port not a number") << QStringList{"--port", "abc"} << "--port";
    QTest::newRow("port with a unit") << QStringList{"--port", "20000/tcp"} << "--port";
    // One more than 2147483647, the largest port accepted above. The interval below is likewise
    // one more than 32767.
    QTest::newRow("port over 32 bits") << QStringList{"--port", "2147483648"} << "--port";
    QTest::newRow("interval over 16 bits") << QStringList{"--interval", "32768"} << "--interval";
    // An option given with nothing after its equals sign is refused; it does not fall back to the
    // default.
    QTest::newRow("interval empty") << QStringList{"--interval="} << "--interval";
    // Fractions such as 2.5 are read, but exponents and hexadecimal are not.
    QTest::newRow("timeout with an exponent") << QStringList{"--timeout", "1e3"} << "--timeout";
    QTest::newRow("timeout hexadecimal") << QStringList{"--timeout", "0x10"} << "--timeout";
    QTest::newRow("event port, decimal comma")
        << QStringList{"--event-port", "1,5"} << "--event-port";
    // Reading stops at the first bad value. The check can tell the two apart because
    // "--event-port" does not contain "--port".
    QTest::newRow("the first refused one of two")
        << QStringList{"--port", "x", "--event-port", "y"} << "--port";
    QTest::newRow("a good value does not hide a bad one")
        << QStringList{"--port", "1", "--timeout", "soon"} << "--timeout";
    QTest::newRow("missing value") << QStringList{"--port"} << "--port";
    // The message gives an unknown option's name without its dashes, so the expected text has none
    // either.
    QTest::newRow("unknown option") << QStringList{"--hots", "127.0.0.1"} << "hots";
    QTest::newRow("unknown option among Qt's")
        << QStringList{"-platform", "offscreen", "--bogus"} << "bogus";
    QTest::newRow("stray argument") << QStringList{"127.0.0.1"} << "127.0.0.1";
    // This Qt flag takes no value, so the word after it must not be swallowed as one.
    QTest::newRow("stray argument after a Qt flag") << QStringList{"-reverse", "extra"} << "extra";
    // The name of a Qt option is not taken as the host; --host counts as lacking its value.
    QTest::newRow("a Qt option's name in a value's place")
        << QStringList{"--host", "-reverse"} << "--host";
}

void TestCommandLine::refusedValuesNameTheOption()
{
    QFETCH(QStringList, options);
    QFETCH(QString, named);
    const StartRequest request = readLine(options);
    QCOMPARE(request.action, StartRequest::Refuse);
    QVERIFY2(request.message.contains(named), qPrintable(request.message));
}

// --log names the data log to start with; without it there is none, and it changes no setting.
void TestCommandLine::logOptionNamesTheDataLog()
{
    QCOMPARE(readLine({}).logFile, QString());
    // The blank in the path shows that the name is kept whole, and --port after it shows that the
    // options that follow are still read.
    const StartRequest request = readLine({"--log", "/tmp/zd6152 run.csv", "--port", "20100"});
    QCOMPARE(request.action, StartRequest::Run);
    QCOMPARE(request.logFile, QStringLiteral("/tmp/zd6152 run.csv"));
    QCOMPARE(request.values.RemotePort, 20100);
    // The option needs a name: standing alone it is refused, not read as no log.
    QCOMPARE(readLine({"--log"}).action, StartRequest::Refuse);
}

void TestCommandLine::qtOptionsAreLeftToQt_data()
{
    // The rows cover the forms Qt's options take: one dash or two, a value as the next argument or
    // after an equals sign, and flags without a value. A value such as offscreen must not be
    // reported as a stray argument.
    QTest::addColumn<QStringList>("options");
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
    QTest::newRow("--platform") << QStringList{"--platform", "offscreen"};
    QTest::newRow("-display, -geometry, -name")
        << QStringList{"-display", ":9", "-geometry", "200x100", "-name", "panel"};
    QTest::newRow("-style=, -stylesheet") << QStringList{"-style=Fusion", "-stylesheet", "a.qss"};
    QTest::newRow("flags") << QStringList{"-reverse", "--nograb", "-widgetcount"};
    QTest::newRow("-qmljsdebugger=") << QStringList{"-qmljsdebugger=port:1234"};
}

// Qt's own options are still on the command line when it is read: they are left to Qt,
// wherever they stand, and the panel's options around them are read as ever.
void TestCommandLine::qtOptionsAreLeftToQt()
{
    QFETCH(QStringList, options);
    // Each row is tried in three places: before a panel option, after one, and before one with a
    // bad value. The last shows that Qt's options don't hide a refusal.
    StartRequest request = readLine(options + QStringList{"--host", "127.0.0.1"});
    QCOMPARE(request.action, StartRequest::Run);
    QCOMPARE(request.values.HostIP, QStringLiteral("127.0.0.1"));
    request = readLine(QStringList{"--port", "20100"} + options);
    QCOMPARE(request.action, StartRequest::Run);
    QCOMPARE(request.values.RemotePort, 20100);
    request = readLine(options + QStringList{"--port", "abc"});
    QCOMPARE(request.action, StartRequest::Refuse);
    QVERIFY(request.message.contains(QStringLiteral("--port")));
}

void TestCommandLine::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("options");
    // The action is held as an int, so the enum is cast both here in the rows and where it is
    // compared.
    QTest::addColumn<int>("action");

    QTest::newRow("--help") << QStringList{"--help"} << int(StartRequest::ShowHelp);
    QTest::newRow("-h") << QStringList{"-h"} << int(StartRequest::ShowHelp);
    // The bad port stands first, so help has to win over a refusal already met, not merely come
    // before it.
    QTest::newRow("--help wins over a bad value")
        << QStringList{"--port", "x", "--help"} << int(StartRequest::ShowHelp);
    QTest::newRow("--version") << QStringList{"--version"} << int(StartRequest::ShowVersion);
    QTest::newRow("-v") << QStringList{"-v"} << int(StartRequest::ShowVersion);
}

void TestCommandLine::helpAndVersion()
{
    QFETCH(QStringList, options);
    const StartRequest request = readLine(options);
    QTEST(int(request.action), "action");
    // Only the version request has its message compared here; the help text is looked at in the
    // next test.
    if (request.action == StartRequest::ShowVersion)
        QCOMPARE(request.message, QStringLiteral("zd6152-panel " ZD_PROJECT_VERSION));
}

void TestCommandLine::helpListsEveryOption()
{
    PanelCommandLine commandLine;
    // The options are looked up together with the names of their values, so a changed value name
    // fails too. The option not found is printed on failure.
    const QString help = commandLine.helpText();
    for (const char *option : {"--help", "--version", "--host <address>", "--port <port>",
                               "--interval <seconds>", "--timeout <ms>", "--event-port <port>"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
}

// The program itself, with no display to show a window on: what it prints, where, and its exit
// status, with nothing started.
void TestCommandLine::programExits_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    // An empty cell doesn't mean empty output here. For out it leaves the status to decide whether
    // something must be printed; for err it means that the panel's name must not appear.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << "zd6152-panel " ZD_PROJECT_VERSION "\n"
                               << QString();
    // The help text isn't compared word for word: it is enough that the program succeeds and
    // prints something on standard output.
    QTest::newRow("--help") << QStringList{"--help"} << 0 << QString() << QString();
    QTest::newRow("refused port")
        << QStringList{"--port", "abc"} << 2 << QString()
        << "zd6152-panel: --port: 'abc' is not a number that fits the setting.\n";
    QTest::newRow("refused interval, Qt's option before it")
        << QStringList{"-platform", "offscreen", "--interval", "99999"} << 2 << QString()
        << "zd6152-panel: --interval: '99999' is not a number that fits the setting.\n";
    QTest::newRow("unknown option") << QStringList{"--hots", "127.0.0.1"} << 2 << QString()
                                    << "zd6152-panel: Unknown option 'hots'.\n";
    QTest::newRow("--bogus") << QStringList{"--bogus"} << 2 << QString()
                             << "zd6152-panel: Unknown option 'bogus'.\n";
    QTest::newRow("stray argument") << QStringList{"--host", "127.0.0.1", "extra"} << 2 << QString()
                                    << "zd6152-panel: Unexpected argument 'extra'.\n";
}

void TestCommandLine::programExits()
{
    QFETCH(QStringList, options);
    QFETCH(QString, out);
    QProcess panel;
    // The child gets a copy of this process's environment without the variables that lead Qt to a
    // display. An inherited platform such as offscreen would otherwise let a program that went on
    // to open a window succeed unnoticed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *display : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(display));
    panel.setProcessEnvironment(environment);
    panel.start(QStringLiteral(ZD_PANEL_PROGRAM), options);
    QVERIFY(panel.waitForFinished(30000));
    // Comes before the exit code, which is only meaningful when the process ended normally and did
    // not crash.
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QTEST(panel.exitCode(), "status");
    const QString stdOut = QString::fromLocal8Bit(panel.readAllStandardOutput());
    // With no text expected, output and status must agree: status 0, as for --help, needs some
    // output, and status 2, as for a refused port, needs none.
    if (out.isEmpty())
        QVERIFY(stdOut.isEmpty() == (panel.exitCode() != 0));
    else
        QCOMPARE(stdOut, out);
    // Qt may add a notice of its own before the panel's line.
    QFETCH(QString, err);
    const QString stdErr = QString::fromLocal8Bit(panel.readAllStandardError());
    // The expected line is compared only with the end of the error output, which leaves room for
    // Qt's own notice before it.
    QVERIFY2(err.isEmpty() ? !stdErr.contains(QLatin1String("zd6152-panel")) : stdErr.endsWith(err),
             qPrintable(stdErr));
}
