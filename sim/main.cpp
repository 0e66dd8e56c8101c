// SPDX-License-Identifier: GPL-3.0-or-later
// zd6152-sim: the unit simulator as a program, for running the panel without a unit.

#include "appinfo.h"
#include "logqueue.h"
#include "replaycommand.h"
#include "simulator.h"

#include <cerrno>
#include <csignal>
#include <iostream>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <random>
#include <unistd.h>

namespace {
// Takes the option's text, or its default when the option was not given, so an unset option goes
// through the same check as a given one. Text that is empty, negative or no whole number fails in
// toUInt, and the rest is held against min and max, both allowed: --port 70000 ends the program
// with "--port must be a number from 0 to 65535".
unsigned numberOption(const QCommandLineParser &parser, const QString &name, unsigned max,
                      unsigned min = 0)
{
    bool ok = false;
    const uint value = parser.value(name).toUInt(&ok);
    if (!ok || value < min || value > max) {
        std::cerr << "zd6152-sim: --" << name.toStdString() << " must be a number from " << min
                  << " to " << max << '\n';
        // Leaves without unwinding main, so this may be called only while no thread runs yet; main
        // reads all its numbers before it makes the log queue and the simulator.
        std::exit(2);
    }
    return value;
}

// How long the log may take to hand over its last lines when the simulator stops.
constexpr auto LogPatience = std::chrono::milliseconds(300);

// Whole lines on standard output, for as long as the output takes them.
void writeLines(const std::string &text)
{
    // A write may take only part: of 100 bytes with 60 taken, the next round offers the remaining
    // 40 from offset 60.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // An output that is gone or failing loses the rest of this text, and the log's thread gets
        // its sink back.
        if (wrote <= 0)
            return;
        done += static_cast<std::size_t>(wrote);
    }
}

// One whole line at a time on standard error, as the replay's thread writes too.
void errorLine(const std::string &line)
{
    // The line is joined before it goes out, since separate insertions from two threads could mix.
    std::cerr << "zd6152-sim: " + line + '\n' << std::flush;
}

// Local time to the second, in ISO form, then the line.
std::string stamped(const std::string &line)
{
    return QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + ' ' + line;
}
} // namespace

// Reads all options, starts the server and, if asked, the replay, then sleeps in sigwait until a
// signal ends the run. The exit status is 0 after such a stop, 1 when the simulator cannot start
// and 2 for a refused option or log.
int main(int argc, char *argv[])
{
    // No Qt event loop runs here; the object supplies the arguments to the parser and carries the
    // name and version.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zd6152-sim"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(AppInfo::Version));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Simulates a ZD6152 I/O unit: a Modbus/TCP server on the unit's register map that "
            "sends an event datagram for each contact input change, or replays a data log of the "
            "panel. Stops on Ctrl-C or SIGTERM. Log lines that standard output does not take in "
            "time are dropped and counted.") +
        replayExample());
    parser.addHelpOption();
    parser.addVersionOption();
    // Defaults are texts that numberOption must accept. The seed has none, so it has to be asked
    // for with isSet.
    parser.addOptions({
        {QStringLiteral("address"), QStringLiteral("Listen on <address> (default 127.0.0.1)."),
         QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("port"), QStringLiteral("Listen on TCP <port> (default 20000)."),
         QStringLiteral("port"), QStringLiteral("20000")},
        {QStringLiteral("event-address"),
         QStringLiteral("Send events to loopback <address> (default 127.0.0.1)."),
         QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("event-port"),
         QStringLiteral("Send events to UDP <port> (default 20001; 0 sends none)."),
         QStringLiteral("port"), QStringLiteral("20001")},
        {QStringLiteral("delay"), QStringLiteral("Delay every reply by <ms> (default 0)."),
         QStringLiteral("ms"), QStringLiteral("0")},
        {QStringLiteral("seed"),
         QStringLiteral("Seed of the input movement (default: a random seed)."),
         QStringLiteral("seed")},
        {QStringLiteral("max-clients"),
         QStringLiteral(
             "Serve at most <n> connections (default 128, fewer if the open-file "
             "limit leaves no room); a new one beyond closes one silent for a second since "
             "its connect, else one idle for a second, else the oldest new one."),
         QStringLiteral("n"), QStringLiteral("128")},
        {QStringLiteral("idle-timeout"),
         QStringLiteral("Close a connection that sent no request for <s> seconds (default 300; "
                        "0 never)."),
         QStringLiteral("s"), QStringLiteral("300")},
    });
    addReplayOptions(parser);
    // Ends the program by itself for --help, --version and unknown options, so nothing may be
    // started before it.
    parser.process(app);

    SimulatorOptions options;
    options.address = parser.value(QStringLiteral("address")).toStdString();
    options.port = numberOption(parser, QStringLiteral("port"), 65535);
    options.eventAddress = parser.value(QStringLiteral("event-address")).toStdString();
    const unsigned eventPort = numberOption(parser, QStringLiteral("event-port"), 65535);
    // Port 0 becomes an empty option, for which the simulator makes no event sender and the start
    // line says "no events".
    options.eventPort = eventPort == 0 ? std::nullopt : std::optional(eventPort);
    options.replyDelayMs = static_cast<int>(numberOption(parser, QStringLiteral("delay"), 3600000));
    // The random device is asked only without --seed. The listening line names the seed in use, so
    // it can be given again for another run.
    options.seed = parser.isSet(QStringLiteral("seed"))
                       ? numberOption(parser, QStringLiteral("seed"), UINT_MAX)
                       : std::random_device{}();
    options.maxClients =
        static_cast<int>(numberOption(parser, QStringLiteral("max-clients"), 65536, 1));
    // Seconds to milliseconds: the largest value, 86400, gives 86400000, which still fits an int.
    options.idleTimeoutMs =
        static_cast<int>(numberOption(parser, QStringLiteral("idle-timeout"), 86400)) * 1000;
    // Neither serving nor stopping waits for standard output: every line goes through the
    // log's queue, and an output that is gone loses the lines without ending the program.
    LogQueue log(writeLines);
    // The stamp is taken when the line is pushed, so a line that waits in the queue keeps the time
    // it tells of. The lambda refers to log, which is declared outside the try block and so
    // outlives the simulator that calls it.
    const auto logLine = [&log](const std::string &line) { log.push(stamped(line)); };
    options.log = logLine;
    // Otherwise writing to a closed pipe would kill the process; ignored, it makes write fail and
    // writeLines return.
    std::signal(SIGPIPE, SIG_IGN);
    std::optional<ReplayRequest> replay;
    try {
        // The log is checked before the simulator exists, so a refused one never opens the port.
        replay = replayRequest(parser);
    } catch (const std::invalid_argument &refusal) {
        errorLine(refusal.what());
        return 2;
    }
    if (replay) {
        // Set before the simulator starts serving, so even the earliest client sees the log's
        // first refresh and no random movement. Without a refresh row the image stays empty and
        // the model keeps its own.
        options.moving = false;
        options.image = replay->log.summary.firstImage;
    }

    // The serving thread inherits the blocked signals, so only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        Simulator simulator(options);
        // Declared after the simulator it refers to, so it is destroyed first when an exception
        // leaves this block.
        std::optional<Replayer> replayer;
        if (replay) {
            // Must come before the next statement, which moves the log out of the request this
            // line describes.
            errorLine(replayStartLine(*replay));
            // Returns once the first row is in force, so the listening line below follows it.
            replayer.emplace(simulator, std::move(replay->log), replay->settings, errorLine);
        }
        // Port and client limit are asked of the simulator: port 0 lets the system choose one, and
        // the open-file limit may lower the number of clients.
        logLine("listening on " + options.address + " port " + std::to_string(simulator.port()) +
                (options.eventPort ? ", events to " + options.eventAddress + " port " +
                                         std::to_string(*options.eventPort)
                                   : std::string(", no events")) +
                ", seed " + std::to_string(options.seed) + ", at most " +
                std::to_string(simulator.maxClients()) + " clients");
        int signal = 0;
        sigwait(&stopSignals, &signal);
        logLine(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
        // The replay ends first, as its thread calls into the simulator.
        replayer.reset();
        simulator.stop();
    } catch (const std::exception &error) {
        std::cerr << "zd6152-sim: " << error.what() << '\n';
        return 1;
    }
    // By now the serving thread has ended and queued its last "disconnected" lines, so they get
    // their chance too.
    log.finish(LogPatience);
    return 0;
}
