// SPDX-License-Identifier: GPL-3.0-or-later
#include "longestcall.h"

#include "failure.h"
#include "loopbackpanel.h"
#include "modbuszd6152.h"
#include "silentunit.h"
#include "awaitcall.h"
#include "timedzd6152.h"

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {
// The component's TimeOut. With the slack below, a call may take up to 1050 ms.
constexpr qint32 timeOutMs = 1000;
// Just under TimeOut, so a single exchange still succeeds, while a call that waited for two in a
// row would take 1900 ms and miss the goal.
constexpr int replyDelayMs = 950;
constexpr double slackMs = 50;
// Early enough that the refresh is still waiting for its first reply, due after 950 ms, when the
// dialog opens.
constexpr int dialogAfterMs = 100;

// What a settings change sends once its dialog has been confirmed.
QCoro::Task<> connectAndIdentify(ZD6152 &component)
{
    // Each call starts when the one before has ended. A Failure leaves the coroutine at once, so
    // the calls after it are not made.
    co_await component.Connect();
    co_await component.DevInfo1();
    co_await component.DevInfo2();
    co_await component.DevInfo3();
}

// The wrapper writes its timings into records, so records has to outlive the panel.
std::unique_ptr<frmMain> openTimedPanel(KeyStore &keyStore, quint16 unitPort, CallRecords &records)
{
    return openLoopbackPanel(
        std::make_unique<TimedZD6152>(std::make_unique<ModbusZD6152>(), records), keyStore,
        unitPort, timeOutMs);
}

// The longest single call over all operations, or 0 when nothing was recorded.
double longestOf(const CallRecords &records)
{
    double longest = 0;
    for (const auto &[name, record] : records)
        longest = std::max(longest, record.longestMs);
    return longest;
}

// The limit itself still counts as within: 1050.0 passes and 1050.1 does not.
const char *verdict(double ms)
{
    return ms <= timeOutMs + slackMs ? "within" : "OVER";
}

struct DialogOutcome
{
    // Stays empty when no visible dialog was found, which the table prints as "never".
    std::optional<double> openedMs; // click -> the dialog shown
    double refreshMs = 0;           // click -> the refresh's end
    bool openAtEnd = false;         // the dialog still shown when the refresh ended
};

// A dialog of the window that is shown now, if any.
QDialog *shownDialog(const frmMain &panel)
{
    for (QDialog *dialog : panel.findChildren<QDialog *>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// Clicks 状態取得, and dialogAfterMs later triggers opener. The dialog is looked for from the
// event loop right after the trigger: at once when the trigger opens it, or from within the
// dialog's own loop when the trigger executes it. Once the refresh has ended and the dialog
// has been looked for, the dialog is closed as by Cancel.
DialogOutcome refreshWithDialog(frmMain &panel, QAction &opener)
{
    // These locals are shared by the callbacks below, which all run on this thread while loop.exec
    // is running.
    DialogOutcome outcome;
    QElapsedTimer clock;
    QEventLoop loop;
    // Becomes null if the dialog is destroyed before it is to be closed.
    QPointer<QDialog> dialog;
    bool lookedFor = false;
    bool ended = false;
    // Called from both sides, after the look for the dialog and after the refresh's end. The first
    // call finds the other flag still false and returns; the second closes the dialog and ends the
    // loop.
    const auto closeWhenDone = [&] {
        if (!lookedFor || !ended)
            return;
        if (dialog)
            dialog->reject();
        loop.quit();
    };
    // The look is queued before the trigger, because a trigger that executes its dialog returns
    // only once the dialog is closed. Queued afterwards, it would come too late to see it.
    QTimer::singleShot(dialogAfterMs, Qt::PreciseTimer, &panel, [&] {
        QTimer::singleShot(0, &panel, [&] {
            dialog = shownDialog(panel);
            if (dialog)
                outcome.openedMs = clock.nsecsElapsed() / 1e6;
            lookedFor = true;
            closeWhenDone();
        });
        opener.trigger();
    });
    const QMetaObject::Connection watch =
        QObject::connect(&panel, &frmMain::commandsEnded, &loop, [&] {
            // The state of the dialog is read here, before closeWhenDone can reject it, so
            // openAtEnd tells whether the refresh itself left it open.
            outcome.refreshMs = clock.nsecsElapsed() / 1e6;
            outcome.openAtEnd = shownDialog(panel) != nullptr;
            ended = true;
            // Closed from the event loop, not from within the window's signal.
            QTimer::singleShot(0, &loop, closeWhenDone);
        });
    // The signal is connected and the timer set before the click, so even a refresh that ended at
    // once would be noticed.
    clock.start();
    control<QPushButton>(panel, QStringLiteral("cmdGet"))->click();
    loop.exec();
    // The callback refers to locals of this function, and the panel lives on after it returns.
    QObject::disconnect(watch);
    return outcome;
}
} // namespace

// Prints two tables. The first runs the handlers on a panel whose unit answers after 950 ms and
// lists every operation's longest call; the second opens dialogs during a refresh, against that
// unit and one that never answers.
void benchLongestCall(KeyStore &keyStore)
{
    const auto unit = startLoopbackUnit(replyDelayMs);
    // Declared before the panel, so it is destroyed after it.
    CallRecords records;
    auto timed = std::make_unique<TimedZD6152>(std::make_unique<ModbusZD6152>(), records);
    // Taken before the move; the wrapper itself stays where it is when its unique_ptr is handed
    // on, so the reference still holds.
    TimedZD6152 &component = *timed;
    const auto panel = openLoopbackPanel(std::move(timed), keyStore, *unit, timeOutMs);
    auto *refresh = control<QPushButton>(*panel, QStringLiteral("cmdGet"));

    struct Handler
    {
        const char *name;
        std::function<void()> run;
    };
    // The order counts: all handlers run on the same panel, so the second refresh finds the link
    // the first one opened.
    const std::vector<Handler> handlers{
        {"refresh on a new link", [&] { refresh->click(); }},
        {"second refresh", [&] { refresh->click(); }},
        {"relay command (cmdDoOn(0))",
         [&] { control<QPushButton>(*panel, QStringLiteral("cmdDoOn(0)"))->click(); }},
        {"slider command (Slider3 up)",
         [&] { QTest::keyClick(control<QSlider>(*panel, QStringLiteral("Slider3")), Qt::Key_Up); }},
        {"settings change: Connect, DevInfo1-3",
         [&] {
             // This handler calls the component directly, past the window, so a Failure has to be
             // caught here for the table to go on.
             try {
                 awaitCall(connectAndIdentify(component));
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
        std::printf("%-38s %9.1f\n", handler.name, commandMs(*panel, handler.run));
    std::printf("%-38s %6s %12s  %s\n", "operation", "calls", "longest ms", "last outcome");
    for (const auto &[name, record] : records) {
        // Holds the number of the last failure; without one the operation is shown as ok.
        const QByteArray outcome = record.lastFailure
                                       ? "failed, " + QByteArray::number(*record.lastFailure)
                                       : QByteArrayLiteral("ok");
        std::printf("%-38s %6d %12.1f  %s\n", name.c_str(), record.calls, record.longestMs,
                    outcome.constData());
    }
    const double longest = longestOf(records);
    std::printf("longest call of all: %.1f ms (%s the goal of %.0f ms)\n", longest,
                verdict(longest), timeOutMs + slackMs);

    // The answering unit's link is open by now; the silent one's panel gets its own records.
    const SilentUnit silent;
    CallRecords silentRecords;
    const auto silentPanel = openTimedPanel(keyStore, silent.port(), silentRecords);
    // Holds references, so clearing and reading a row's records acts on those its own panel writes
    // to.
    struct UnitRow
    {
        const char *name;
        frmMain &panel;
        CallRecords &records;
    };
    const std::vector<UnitRow> units{
        {"answers after 950 ms", *panel, records},
        {"never answers", *silentPanel, silentRecords},
    };
    // The action is the object name by which the panel's QAction is found.
    struct Dialog
    {
        const char *name;
        const char *action;
    };
    const std::vector<Dialog> dialogs{
        {"About (mnuHelpAbout)", "mnuHelpAbout"},
        {"file (mnuViewLog)", "mnuViewLog"},
    };

    std::printf("\nLongest call with a dialog opened %d ms after the click on 状態取得: TimeOut %d "
                "ms (goal: the call at most %.0f ms, the dialog still open when it ends)\n",
                dialogAfterMs, timeOutMs, timeOutMs + slackMs);
    std::printf("%-20s %-22s %10s %11s %12s %12s\n", "dialog", "unit", "opened ms", "refresh ms",
                "longest ms", "open at end");
    // Two dialogs against two units give four rows.
    for (const Dialog &dialog : dialogs)
        for (const UnitRow &row : units) {
            // Drops the calls of earlier runs, so the longest call below belongs to this refresh
            // alone.
            row.records.clear();
            const DialogOutcome outcome =
                refreshWithDialog(row.panel, *control<QAction>(row.panel, dialog.action));
            const double call = longestOf(row.records);
            const QByteArray opened = outcome.openedMs
                                          ? QByteArray::number(*outcome.openedMs, 'f', 1)
                                          : QByteArrayLiteral("never");
            std::printf("%-20s %-22s %10s %11.1f %12.1f %12s  %s\n", dialog.name, row.name,
                        opened.constData(), outcome.refreshMs, call,
                        outcome.openAtEnd ? "yes" : "NO", verdict(call));
        }
}
