// SPDX-License-Identifier: GPL-3.0-or-later
// The status refresh, manual and polled, and switching polling on and off.

#include "frmMain.h"

#include "basZD6152_sample01.h"
#include "busypointer.h"
#include "connectline.h"
#include "conversion.h"
#include "failure.h"
#include "numbertext.h"
#include "pollingperiod.h"
#include "sliderposition.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

void frmMain::connectRefresh()
{
    connect(cmdGet, &QPushButton::clicked, this, &frmMain::cmdGet_Click);
    connect(tmrDateGet, &QTimer::timeout, this, &frmMain::tmrDateGet_Timer);
    connect(mnuSetupTimer, &QAction::triggered, this, &frmMain::mnuSetupTimer_Click);
}

// Reads the whole state of the unit: 29 component calls, each label or box written as soon
// as its value has been read. Only SetSliders == 1 also moves the sliders to the output values
// read. The first failure ends the refresh: what was written stays, the rest keeps its old
// text, and the status line shows the error line.
QCoro::Task<> frmMain::RefreshStatus(qint16 SetSliders)
{
    const BusyPointer busy;
    ChannelSample sample;
    bool allRead = false;
    // Each value as shown, also kept for the views.
    const auto take = [&sample](ChannelGroup group, int i, const QVariant &value) {
        return sample.values[group.first + i] = toInt32(value);
    };
    try {
        co_await ZD61521->GetStatus();
        sample.time = QDateTime::currentDateTime();
        showStatus(co_await readConnectLine(*ZD61521));
        for (int i = 0; i < ZD6152::DiChannels; ++i)
            lblDiVal[i]->setText(stateText(take(Channels::di, i, ZD61521->GetDi(i + 1))));
        for (int i = 0; i < ZD6152::DiChannels; ++i)
            lblDiCnt[i]->setText(decimalText(take(Channels::cnt, i, ZD61521->GetDiCnt(i + 1))));
        for (int i = 0; i < ZD6152::DoChannels; ++i)
            lblDoVal[i]->setText(stateText(take(Channels::relay, i, ZD61521->GetDo(i + 1))));
        for (int i = 0; i < ZD6152::AinChannels; ++i)
            lblAinVal[i]->setText(decimalText(take(Channels::ain, i, ZD61521->GetAin(i + 1))));
        for (int i = 0; i < ZD6152::AoutChannels; ++i)
            Text[i]->setText(decimalText(take(Channels::aout, i, ZD61521->GetAout(i + 1))));
        for (int i = 0; i < ZD6152::PwmChannels; ++i)
            Text[ZD6152::AoutChannels + i]->setText(
                decimalText(take(Channels::pwm, i, ZD61521->GetPwm(i + 1))));
        allRead = true;
        emit refreshed(sample);
        if (SetSliders == 1)
            for (int i = 0; i < ZD6152::OutputChannels; ++i)
                moveSliderQuietly(*Slider[i], textToInt32(Text[i]->text()));
    } catch (const Failure &failure) {
        showFailure(failure);
        // A slider that refuses its value fails the refresh after every value was read; the
        // views have the sample then, and no gap.
        if (!allRead)
            emit refreshFailed(QDateTime::currentDateTime(), failure.number(),
                               failure.description());
    }
}

// A click while a refresh already waits merges with it.
void frmMain::cmdGet_Click()
{
    commands_.run({CommandQueue::Target::Refresh}, [this] { return ManualRefresh(); });
}

// The manual refresh. The button is disabled while it runs, so a second click cannot start a
// second refresh. A disabled button loses the keyboard focus, which Qt would hand to the next
// control, a relay button: it goes to the client area instead, where a key commands nothing,
// and comes back to the button at the end unless the operator has moved it meanwhile.
QCoro::Task<> frmMain::ManualRefresh()
{
    const bool hadFocus = cmdGet->hasFocus();
    if (hadFocus)
        focusSink_->setFocus(Qt::OtherFocusReason);
    cmdGet->setEnabled(false);
    {
        const BusyPointer busy;
        co_await RefreshStatus(1);
    }
    cmdGet->setEnabled(true);
    if (hadFocus && focusSink_->hasFocus())
        cmdGet->setFocus(Qt::OtherFocusReason);
}

// A tick that falls due while a command is under way is skipped, never queued.
void frmMain::tmrDateGet_Timer()
{
    if (!commands_.busy())
        commands_.run({CommandQueue::Target::Refresh}, [this] { return RefreshStatus(0); });
}

// The menu has already reversed the check mark. The first polled refresh comes one period
// after polling is switched on.
void frmMain::mnuSetupTimer_Click()
{
    if (mnuSetupTimer->isChecked())
        StartPolling();
    else
        tmrDateGet->stop();
}

// The period comes from gInterval as it is now. An interval that gives no valid period (above
// 32 s or below 0) leaves polling off with its check mark cleared, and the status line says
// why. A period of 0 gives no ticks.
void frmMain::StartPolling()
{
    qint16 period = 0;
    try {
        period = pollingPeriod(gInterval);
    } catch (const Failure &failure) {
        mnuSetupTimer->setChecked(false);
        tmrDateGet->stop();
        showStatus(errorLine(failure));
        return;
    }
    tmrDateGet->setInterval(period);
    if (period > 0)
        tmrDateGet->start();
    else
        tmrDateGet->stop();
}
