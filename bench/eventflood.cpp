// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventflood.h"

#include "eventsocket.h"
#include "floodsender.h"
#include "loopbackpanel.h"
#include "paintcounter.h"
#include "waiting.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace {
using Clock = std::chrono::steady_clock;

// Long enough for any datagram still queued to be taken after the flood has ended.
constexpr auto settleTime = std::chrono::seconds(5);
constexpr int blockMs = 1000;
constexpr qint32 blockedTimeOutMs = 5000;
constexpr int smallBurst = 5000;

struct Outcome
{
    int sent = 0;
    qint64 received = 0;
    int repaints = 0;
    double sendMs = 0;
    std::optional<double> toTextMs;  // last datagram sent -> its text in the event box
    std::optional<double> toPaintMs; // last datagram sent -> the event box painted with it
    QByteArray shown;                // the event box's text at the end
    QByteArray last;                 // the last datagram's text
};

// The text of a flood's last datagram, new for every flood.
QByteArray lastText(int datagrams)
{
    return "LAST of " + QByteArray::number(datagrams) + " " +
           QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Floods the panel's event port; duringFlood runs on the UI thread right after the sender has
// started. Then the event loop runs until the event box has been painted with the last
// datagram, or until settleTime after the flood has ended.
Outcome flood(frmMain &panel, int datagrams, const std::function<void()> &duringFlood)
{
    auto *socket = panel.findChild<EventSocket *>();
    if (!socket)
        qFatal("the panel has no event socket");
    auto *box = control<QPlainTextEdit>(panel, QStringLiteral("Text6"));
    PaintCounter painter(box->viewport());
    const QByteArray last = lastText(datagrams);
    const qint64 receivedBefore = socket->receivedCount();

    std::optional<Clock::time_point> shownAt;
    const QMetaObject::Connection watch =
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [&] {
            if (!shownAt && box->toPlainText() == QString::fromLatin1(last)) {
                shownAt = Clock::now();
                painter.awaitPaint();
            }
        });

    FloodSender sender(socket->localPort(), datagrams, last);
    sender.start();
    duringFlood();

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!sender.finished())
            return;
        if (painter.paintedAt() || Clock::now() > sender.lastSentAt() + settleTime)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    QObject::disconnect(watch);

    Outcome outcome;
    outcome.sent = sender.sent();
    outcome.received = socket->receivedCount() - receivedBefore;
    outcome.repaints = painter.paints();
    outcome.sendMs = msBetween(sender.firstSentAt(), sender.lastSentAt());
    if (shownAt)
        outcome.toTextMs = msBetween(sender.lastSentAt(), *shownAt);
    if (const auto paintedAt = painter.paintedAt())
        outcome.toPaintMs = msBetween(sender.lastSentAt(), *paintedAt);
    outcome.shown = box->toPlainText().toLatin1();
    outcome.last = last;
    return outcome;
}

QByteArray msText(const std::optional<double> &ms)
{
    return ms ? QByteArray::number(*ms, 'f', 2) : QByteArrayLiteral("never (lost)");
}

void printRow(const char *condition, const Outcome &o)
{
    std::printf("%-24s %7d %9lld %7lld %9d %9.1f %14s %14s %5s\n", condition, o.sent,
                static_cast<long long>(o.received), static_cast<long long>(o.sent - o.received),
                o.repaints, o.sendMs, msText(o.toTextMs).constData(),
                msText(o.toPaintMs).constData(), o.shown == o.last ? "yes" : "NO");
    if (o.shown != o.last)
        std::printf("%-24s the event box shows \"%s\"\n", "", qPrintable(o.shown.left(80)));
}
} // namespace

void benchEventFlood(KeyStore &keyStore, int datagrams)
{
    const auto unit = startLoopbackUnit(0);
    std::map<Waiting, std::unique_ptr<frmMain>> panels;
    for (const Waiting waiting : bothWaitings) {
        panels[waiting] =
            openLoopbackPanel(makeComponent(waiting), keyStore, *unit, blockedTimeOutMs);
        control<QPushButton>(*panels[waiting], QStringLiteral("cmdGet"))->click();
        finishCommands(*panels[waiting]);
    }

    std::printf("\nEvent flood: %d datagrams per run to the panel's event port on 127.0.0.1; "
                "a refresh waits %d ms for the unit (goal: the box shows the last datagram)\n",
                datagrams, blockMs);
    std::printf("%-24s %7s %9s %7s %9s %9s %14s %14s %5s\n", "panel", "sent", "received", "lost",
                "repaints", "send ms", "last->text ms", "last->paint ms", "last");

    printRow("idle", flood(*panels[Waiting::Live], datagrams, [] {}));

    const auto refreshingFlood = [&](Waiting waiting, const char *condition, int count) {
        frmMain &panel = *panels[waiting];
        auto *refresh = control<QPushButton>(panel, QStringLiteral("cmdGet"));
        unit->injectFault({SimulatorFault::Kind::Delay, blockMs}, 1);
        // The refresh's time runs from the click until the window says it has ended, which
        // may come after the flood's last paint.
        QElapsedTimer clock;
        double refreshMs = 0;
        const QMetaObject::Connection ended =
            QObject::connect(&panel, &frmMain::commandsEnded, &panel,
                             [&] { refreshMs = clock.nsecsElapsed() / 1e6; });
        const Outcome outcome = flood(panel, count, [&] {
            clock.start();
            refresh->click();
        });
        finishCommands(panel);
        QObject::disconnect(ended);
        printRow(condition, outcome);
        std::printf("%-24s the refresh took %.1f ms\n", "", refreshMs);
        const QString line = statusLine(panel);
        if (!line.startsWith(QStringLiteral("CONNECT")))
            std::printf("%-24s warning: status line reads \"%s\"\n", "", qPrintable(line));
    };
    refreshingFlood(Waiting::Live, "live, in a refresh", datagrams);
    refreshingFlood(Waiting::Blocking, "blocking, in a refresh", datagrams);
    // A burst that fits the socket's receive buffer, for comparison.
    const int burst = std::min(datagrams, smallBurst);
    refreshingFlood(Waiting::Live, "live, small burst", burst);
    refreshingFlood(Waiting::Blocking, "blocking, small burst", burst);
}
