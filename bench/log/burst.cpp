// SPDX-License-Identifier: GPL-3.0-or-later
// A burst of event datagrams over loopback into the main window while it logs: what the
// socket took, what the log wrote and dropped, and the UI thread's longest block meanwhile.
// The window's component points at loopback and is never called.

#include "eventsocket.h"
#include "fixtures.h"
#include "frmMain.h"
#include "logbench.h"
#include "modbuszd6152.h"
#include "platformkeystore.h"
#include "views.h"

#include <atomic>
#include <cstdio>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <thread>
#include <vector>

namespace {
// The dropped rows' counts in the file, added up.
qint64 droppedInFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 dropped = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.contains(",dropped,"))
            dropped += line.mid(line.lastIndexOf(',') + 1).toLongLong();
    }
    return dropped;
}

// What the senders send: each a number of datagrams back to back, or, with none given, as
// many as it can until floodMs have passed.
struct Load
{
    int senders;
    int datagrams;
    int floodMs;
};

void send(const Load &load, int syncDelayMs, const char *name)
{
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("log-bench-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("burst.csv"));
    setLoopbackSettings(20000, 1000);
    const std::unique_ptr<KeyStore> keyStore = makePlatformKeyStore();
    frmMain window(std::make_unique<ModbusZD6152>(), *keyStore, [] {});
    window.show();
    if (syncDelayMs > 0) {
        DataLog::Options options;
        options.io = slowSync(std::chrono::milliseconds(syncDelayMs));
        window.views().dataLog().setOptions(options);
    }
    window.startDataLog(path);
    const EventSocket *socket = window.findChild<EventSocket *>(QStringLiteral("Winsock1"));
    const quint16 port = socket->localPort();
    runFor(100);

    UiProbe probe;
    probe.start();
    std::atomic<bool> stop = false;
    std::atomic<qint64> sent = 0;
    std::vector<std::thread> senders;
    for (int s = 0; s < load.senders; ++s)
        senders.emplace_back([&, port] {
            QUdpSocket udp;
            for (int i = 1; load.datagrams > 0 ? i <= load.datagrams : !stop; ++i)
                sent += udp.writeDatagram(QByteArray("DI3 ON event ") + QByteArray::number(i),
                                          QHostAddress::LocalHost, port) > 0;
        });
    if (load.floodMs > 0)
        QTimer::singleShot(load.floodMs, [&stop] { stop = true; });
    // Until the senders are done, the socket has had nothing new for 300 ms and the log has
    // dealt with every datagram.
    qint64 received = -1;
    const DataLog &log = window.views().dataLog();
    while ((load.floodMs > 0 && !stop) || received != socket->receivedCount() ||
           log.counts().written + log.counts().dropped < received) {
        received = socket->receivedCount();
        runFor(300);
    }
    for (std::thread &sender : senders)
        sender.join();
    probe.stop();
    window.views().stopLog();
    while (!log.writerFinished())
        runFor(10);
    const Summary late = probe.lateness();
    std::printf("  %-40s %8lld %9lld %8lld %8lld %8lld %7.2f %7.1f\n", name,
                static_cast<long long>(sent.load()), static_cast<long long>(received),
                static_cast<long long>(log.counts().written),
                static_cast<long long>(log.counts().dropped),
                static_cast<long long>(droppedInFile(path)), late.p99, late.max);
}
} // namespace

void benchBurst(int datagrams)
{
    std::printf("\nDatagrams over loopback to the main window while it logs: a burst of %d "
                "sent back to back, and four senders flooding for 3 s\n",
                datagrams);
    std::printf("  %-40s %8s %9s %8s %8s %8s %7s %7s\n", "", "sent", "received", "written",
                "dropped", "in file", "UI p99", "UI max");
    std::printf("  %-40s %8s %9s %8s %8s %8s %7s %7s\n", "", "", "", "", "", "", "ms", "ms");
    send({1, datagrams, 0}, 0, "burst, this disk");
    send({1, datagrams, 0}, 500, "burst, each sync 500 ms (injected)");
    send({4, 0, 3000}, 0, "4 senders flooding, this disk");
}
