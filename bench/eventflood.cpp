// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventflood.h"

#include "eventsocket.h"
#include "floodsender.h"
#include "loopbackpanel.h"
#include "modbuszd6152.h"
#include "paintcounter.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <functional>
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
    QString shown;                   // the event box's text at the end
};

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
    const QByteArray last = "LAST " + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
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
    outcome.shown = box->toPlainText();
    return outcome;
}

QByteArray msText(const std::optional<double> &ms)
{
    return ms ? QByteArray::number(*ms, 'f', 2) : QByteArrayLiteral("never (lost)");
}

void printRow(const char *condition, const Outcome &o)
{
    std::printf("%-22s %7d %9lld %7lld %9d %9.1f %14s %14s\n", condition, o.sent,
                static_cast<long long>(o.received), static_cast<long long>(o.sent - o.received),
                o.repaints, o.sendMs, msText(o.toTextMs).constData(),
                msText(o.toPaintMs).constData());
    std::printf("%-22s the event box shows \"%s\"\n", "", qPrintable(o.shown));
}
} // namespace

void benchEventFlood(KeyStore &keyStore, int datagrams)
{
    const auto unit = startLoopbackUnit(0);
    const auto panel =
        openLoopbackPanel(std::make_unique<ModbusZD6152>(), keyStore, *unit, blockedTimeOutMs);
    auto *refresh = control<QPushButton>(*panel, QStringLiteral("cmdGet"));
    refresh->click();

    std::printf("\nEvent flood: %d datagrams per run to the panel's event port on 127.0.0.1\n",
                datagrams);
    std::printf("%-22s %7s %9s %7s %9s %9s %14s %14s\n", "panel", "sent", "received", "lost",
                "repaints", "send ms", "last->text ms", "last->paint ms");

    printRow("idle", flood(*panel, datagrams, [] {}));

    const auto blockedFlood = [&](const char *condition, int count) {
        unit->injectFault({SimulatorFault::Kind::Delay, blockMs}, 1);
        double blockedMs = 0;
        const Outcome blocked = flood(*panel, count, [&] {
            QElapsedTimer clock;
            clock.start();
            refresh->click();
            blockedMs = clock.nsecsElapsed() / 1e6;
        });
        printRow(condition, blocked);
        std::printf("%-22s the refresh blocked the panel for %.1f ms\n", "", blockedMs);
    };
    blockedFlood("blocked in a refresh", datagrams);
    // A burst that fits the socket's receive buffer, for comparison.
    blockedFlood("blocked, small burst", std::min(datagrams, smallBurst));
    const QString line = statusLine(*panel);
    if (!line.startsWith(QStringLiteral("CONNECT")))
        std::printf("%-22s warning: status line reads \"%s\"\n", "", qPrintable(line));
}
