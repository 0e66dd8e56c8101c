// SPDX-License-Identifier: GPL-3.0-or-later
#include "simprocess.h"

#include "loopbacksocket.h"

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// Starts the simulator on a port the kernel picked and reads its resource use from /proc by
// process id, so the figures must be taken while the child runs. The constructor returns once a
// probe connection succeeds, and the destructor stops the child. The port is found by binding to
// port 0, asking which one was assigned and closing the socket again.
std::uint16_t freeLoopbackPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket < 0 || bind(socket, reinterpret_cast<sockaddr *>(&address), length) < 0 ||
        getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) < 0)
        throw std::runtime_error("no free loopback port");
    ::close(socket);
    return ntohs(address.sin_port);
}

double cpuSecondsOf(qint64 pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(file)), {});
    // Fields after the command name in parentheses; utime and stime are fields 14 and 15.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    // Skips fields 3 to 13, so the next two reads are fields 14 and 15. Counting starts after the
    // last ')' because the command name may itself hold spaces or parentheses.
    for (int i = 3; i < 14; ++i)
        fields >> field;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

long statusKiBOf(qint64 pid, const char *field)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    // The colon makes the whole name match, not just its beginning. stol then skips the padding
    // and stops before the unit.
    const std::string prefix = std::string(field) + ':';
    for (std::string line; std::getline(file, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

SimProcess::SimProcess(const QString &program, const QStringList &arguments, unsigned openFiles)
    : port_(freeLoopbackPort())
{
    // Runs in the child between fork and exec, so the benchmark keeps its own descriptor limit.
    process_.setChildProcessModifier([openFiles] {
        const rlimit limit{openFiles, openFiles};
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    // Its log line per connection goes nowhere, so a full pipe never holds it up.
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, QStringList{QStringLiteral("--port"), QString::number(port_),
                                        QStringLiteral("--event-port"), QStringLiteral("0"),
                                        QStringLiteral("--seed"), QStringLiteral("1")} +
                                arguments);
    if (!process_.waitForStarted(5000))
        throw std::runtime_error("cannot start " + program.toStdString());
    // When each attempt is refused at once, the pauses alone give the simulator 250 × 20 ms = 5 s
    // to start listening.
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (const int socket = connectWithin(port_, std::chrono::milliseconds(100)); socket >= 0) {
            ::close(socket);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The destructor does not run after a throw from here; process_ kills the child when it is
    // destroyed.
    throw std::runtime_error(program.toStdString() + " takes no connections");
}

SimProcess::~SimProcess()
{
    process_.terminate();
    // SIGKILL follows only if SIGTERM has not ended the child within 5 s.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

double SimProcess::cpuSeconds() const
{
    return cpuSecondsOf(process_.processId());
}

long SimProcess::statusKiB(const char *field) const
{
    return statusKiBOf(process_.processId(), field);
}

long SimProcess::openDescriptors() const
{
    const std::filesystem::path folder = "/proc/" + std::to_string(process_.processId()) + "/fd";
    std::error_code error;
    // With an error code, a folder that cannot be read gives -1 instead of an exception.
    const auto entries = std::filesystem::directory_iterator(folder, error);
    return error ? -1 : std::distance(begin(entries), end(entries));
}
