// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include "failure.h"
#include "numbertext.h"

#include <QCoreApplication>

namespace {
// The options of QCoreApplication, QGuiApplication, QApplication and the X11 platform.
const QStringList qtOptionsWithValue{"platform",
                                     "platformpluginpath",
                                     "platformtheme",
                                     "plugin",
                                     "qwindowgeometry",
                                     "geometry",
                                     "qwindowtitle",
                                     "title",
                                     "qwindowicon",
                                     "icon",
                                     "session",
                                     "display",
                                     "name",
                                     "visual",
                                     "style",
                                     "stylesheet"};
// These take no value, so withoutQtOptions drops the flag alone and keeps the argument after it.
const QStringList qtFlags{"reverse", "nograb", "dograb", "widgetcount", "testability"};
// Matched as prefixes, because the value sits in the same argument: style=fusion goes as a whole.
const QStringList qtOptionsWithEquals{"style=", "stylesheet=", "qmljsdebugger="};
} // namespace

PanelCommandLine::PanelCommandLine()
    : help_({QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Displays this help and exits.")),
      version_({QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Displays the version and exits.")),
      host_(QStringLiteral("host"),
            QStringLiteral("The unit's address or host name (default %1).")
                .arg(FactoryDefault::HostIP),
            QStringLiteral("address")),
      port_(QStringLiteral("port"),
            QStringLiteral("The unit's Modbus/TCP port (default %1).")
                .arg(FactoryDefault::RemotePort),
            QStringLiteral("port")),
      interval_(QStringLiteral("interval"),
                QStringLiteral("The polling interval in seconds (default %1).")
                    .arg(FactoryDefault::Interval),
                QStringLiteral("seconds")),
      timeOut_(QStringLiteral("timeout"),
               QStringLiteral("The reply timeout in milliseconds (default %1).")
                   .arg(FactoryDefault::TimeOut),
               QStringLiteral("ms")),
      eventPort_(QStringLiteral("event-port"),
                 QStringLiteral("The local UDP port of the unit's events (default %1).")
                     .arg(FactoryDefault::EvtRcvPort),
                 QStringLiteral("port")),
      log_(QStringLiteral("log"),
           QStringLiteral("Appends every refresh and event datagram to this CSV file from the "
                          "start (the data log of the 表示 menu). The trend window's 記録を開く "
                          "shows such a log again; zd6152-sim --replay FILE plays it back."),
           QStringLiteral("file"))
{
    parser_.setApplicationDescription(
        QStringLiteral("Control panel of a ZD6152 I/O unit. The connection settings dialog opens "
                       "first, filled with the defaults or the values given here."));
    // The parser keeps its own copies; the members serve read() as keys for isSet and value.
    for (const QCommandLineOption *option :
         {&help_, &version_, &host_, &port_, &interval_, &timeOut_, &eventPort_, &log_})
        parser_.addOption(*option);
}

StartRequest PanelCommandLine::read(const QStringList &arguments)
{
    StartRequest request;
    // parse() reports errors by its result and does not exit. The result is checked only after
    // help and version, so --help together with an unknown option still shows the help.
    const bool parsed = parser_.parse(withoutQtOptions(arguments));
    if (parser_.isSet(help_)) {
        request.action = StartRequest::ShowHelp;
        return request;
    }
    if (parser_.isSet(version_)) {
        request.action = StartRequest::ShowVersion;
        // The text is built here, so setApplicationIdentity must have run before read().
        request.message = QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion();
        return request;
    }
    if (!parsed) {
        request.action = StartRequest::Refuse;
        request.message = parser_.errorText();
        return request;
    }
    // The program takes options only; the first stray word is named in the refusal.
    if (!parser_.positionalArguments().isEmpty()) {
        request.action = StartRequest::Refuse;
        request.message = QStringLiteral("Unexpected argument '%1'.")
                              .arg(parser_.positionalArguments().constFirst());
        return request;
    }

    // Stays empty when --log is not given.
    request.logFile = parser_.value(log_);
    // A reference, so the options below write straight into the request; those not given keep
    // their defaults. The host is taken as typed, without a check here.
    StartValues &values = request.values;
    if (parser_.isSet(host_))
        values.HostIP = parser_.value(host_);
    // A number option reads as the dialog reads its box; the first refused one is reported.
    const auto number = [this, &request](const QCommandLineOption &option, auto read, auto &value) {
        // After one refusal the later calls return here and cannot overwrite its message. "First"
        // means the order of the calls below, port, interval, timeout, event-port, not the order
        // typed.
        if (request.action == StartRequest::Refuse || !parser_.isSet(option))
            return;
        const QString text = parser_.value(option);
        // When read throws, the assignment does not take place and value keeps its default. Only
        // Failure becomes a refusal; any other exception leaves the method.
        try {
            value = read(text);
        } catch (const Failure &) {
            request.action = StartRequest::Refuse;
            request.message = QStringLiteral("--%1: '%2' is not a number that fits the setting.")
                                  .arg(option.names().constFirst(), text);
        }
    };
    number(port_, &textToInt32, values.RemotePort);
    number(interval_, &textToInt16, values.Interval);
    number(timeOut_, &textToInt32, values.TimeOut);
    number(eventPort_, &textToInt32, values.EvtRcvPort);
    return request;
}

QString PanelCommandLine::helpText() const
{
    return parser_.helpText();
}

// Works on argv directly and so needs no application object. The program name stays at index 0,
// where withoutQtOptions and the parser expect it.
QStringList rawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Removes Qt's own options, which the parser does not know and would refuse. For example, {prog,
// -platform, xcb, --port, 502} becomes {prog, --port, 502}: the option goes with its value, and
// the rest keeps its order.
QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // One or two dashes give the same name, so -style and --style are treated alike. A plain
        // word gives an empty name, and so do "-" and "--".
        const QString name = argument.startsWith(u"--")  ? argument.mid(2)
                             : argument.startsWith(u'-') ? argument.mid(1)
                                                         : QString();
        // The program name is kept whatever it looks like, and so are words that are no option,
        // such as the value 502 after --port.
        if (i == 0 || name.isEmpty() || argument == u"--") {
            kept << argument;
            // Everything after "--" is positional, so it is copied unfiltered even where it looks
            // like a Qt option.
            if (argument == u"--")
                return kept + arguments.mid(i + 1);
        } else if (qtOptionsWithValue.contains(name) && i + 1 < arguments.size()) {
            // Steps over the value too; left in the list, it would be refused as an unexpected
            // argument. An option at the very end has no value to skip, fails this condition and
            // is kept for the parser to judge.
            ++i;
        } else if (!qtFlags.contains(name) &&
                   std::ranges::none_of(qtOptionsWithEquals, [&name](const QString &prefix) {
                       return name.startsWith(prefix);
                   })) {
            kept << argument;
        }
    }
    return kept;
}
