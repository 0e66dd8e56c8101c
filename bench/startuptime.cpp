// SPDX-License-Identifier: GPL-3.0-or-later
#include "startuptime.h"

#include "basZD6152_sample01.h"
#include "frmSetEnv.h"
#include "processfacts.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {
// Notes when the dialog is first painted and then cancels it.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(frmSetEnv &dialog) : dialog_(dialog) { dialog.installEventFilter(this); }
    std::optional<double> paintedSinceBoot;

protected:
    // Notes the time as the first paint event arrives, before the dialog handles it, and lets the
    // event go on to the dialog. Later paints are ignored because the time is already set.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !paintedSinceBoot) {
            paintedSinceBoot = secondsSinceBoot();
            // Queued for the event loop, so the dialog is closed after this paint event has been
            // handled, not in the middle of it.
            QTimer::singleShot(0, &dialog_, &frmSetEnv::reject);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    frmSetEnv &dialog_;
};
} // namespace

// Takes four times on one clock, seconds since boot, so that they can be subtracted. exec() blocks
// until the first paint has queued the cancel. With a start at 10.00, main() at 10.05, the dialog
// built at 10.20 and painted at 10.30, the rows read 50, 150, 100 and, as their sum, 300 ms.
void benchStartUp(double mainEnteredSinceBoot)
{
    const double startedSinceBoot = processStartSinceBoot();
    frmSetEnv dialog;
    // The defaults the program offers, but a loopback host: the dialog is only cancelled.
    dialog.mHostIP = QStringLiteral("127.0.0.1");
    dialog.mRemotePort = FactoryDefault::RemotePort;
    dialog.mInterval = FactoryDefault::Interval;
    dialog.mTimeOut = FactoryDefault::TimeOut;
    dialog.mEvtRcvPort = FactoryDefault::EvtRcvPort;
    FirstPaint firstPaint(dialog);
    const double builtSinceBoot = secondsSinceBoot();
    dialog.exec();
    if (!firstPaint.paintedSinceBoot)
        qFatal("the settings dialog was never painted");

    const auto ms = [](double seconds) { return seconds * 1000; };
    std::printf("\nStart-up (process start time has %ld ms resolution)\n",
                1000 / sysconf(_SC_CLK_TCK));
    std::printf("  process start -> main()                      %8.1f ms\n",
                ms(mainEnteredSinceBoot - startedSinceBoot));
    std::printf("  main() -> settings dialog built              %8.1f ms\n",
                ms(builtSinceBoot - mainEnteredSinceBoot));
    std::printf("  dialog built -> first painted                %8.1f ms\n",
                ms(*firstPaint.paintedSinceBoot - builtSinceBoot));
    std::printf("  process start -> settings dialog painted     %8.1f ms\n",
                ms(*firstPaint.paintedSinceBoot - startedSinceBoot));
}
