// SPDX-License-Identifier: GPL-3.0-or-later
#include "longestcall.h"

#include "failure.h"
#include "loopbackpanel.h"
#include "modbuszd6152.h"
#include "timedzd6152.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cstdio>
#include <functional>

namespace {
constexpr qint32 timeOutMs = 1000;
constexpr int replyDelayMs = 950;
constexpr double slackMs = 50;

double timedMs(const std::function<void()> &handler)
{
    QElapsedTimer clock;
    clock.start();
    handler();
    return clock.nsecsElapsed() / 1e6;
}
} // namespace

void benchLongestCall(KeyStore &keyStore)
{
    const auto unit = startLoopbackUnit(replyDelayMs);
    CallRecords records;
    auto timed = std::make_unique<TimedZD6152>(std::make_unique<ModbusZD6152>(), records);
    TimedZD6152 &component = *timed;
    const auto panel = openLoopbackPanel(std::move(timed), keyStore, *unit, timeOutMs);
    auto *refresh = control<QPushButton>(*panel, QStringLiteral("cmdGet"));

    struct Handler
    {
        const char *name;
        std::function<void()> run;
    };
    const std::vector<Handler> handlers{
        {"refresh on a new link", [&] { refresh->click(); }},
        {"second refresh", [&] { refresh->click(); }},
        {"relay command (cmdDoOn(0))",
         [&] { control<QPushButton>(*panel, QStringLiteral("cmdDoOn(0)"))->click(); }},
        {"slider command (Slider3 up)",
         [&] { QTest::keyClick(control<QSlider>(*panel, QStringLiteral("Slider3")), Qt::Key_Up); }},
        {"settings change: Connect, DevInfo1-3",
         [&] {
             try {
                 component.Connect();
                 component.DevInfo1();
                 component.DevInfo2();
                 component.DevInfo3();
             } catch (const Failure &) {
                 // Recorded by the timing wrapper.
             }
         }},
    };

    std::printf("\nLongest call: TimeOut %d ms, the unit answers each exchange after %d ms "
                "(goal: every call at most TimeOut + %.0f ms = %.0f ms)\n",
                timeOutMs, replyDelayMs, slackMs, timeOutMs + slackMs);
    std::printf("%-38s %9s\n", "handler", "total ms");
    for (const Handler &handler : handlers)
        std::printf("%-38s %9.1f\n", handler.name, timedMs(handler.run));
    std::printf("%-38s %6s %12s  %s\n", "operation", "calls", "longest ms", "last outcome");
    double longest = 0;
    for (const auto &[name, record] : records) {
        longest = std::max(longest, record.longestMs);
        const QByteArray outcome = record.lastFailure
                                       ? "failed, " + QByteArray::number(*record.lastFailure)
                                       : QByteArrayLiteral("ok");
        std::printf("%-38s %6d %12.1f  %s\n", name.c_str(), record.calls, record.longestMs,
                    outcome.constData());
    }
    std::printf("longest call of all: %.1f ms (%s the goal of %.0f ms)\n", longest,
                longest <= timeOutMs + slackMs ? "within" : "OVER", timeOutMs + slackMs);
}
