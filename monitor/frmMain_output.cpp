// SPDX-License-Identifier: GPL-3.0-or-later
// The output commands: the relay buttons and the five output sliders.

#include "frmMain.h"

#include "busypointer.h"
#include "conversion.h"
#include "failure.h"
#include "sliderposition.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

void frmMain::connectOutputs()
{
    for (int i = 0; i < ZD6152::DoChannels; ++i) {
        connect(cmdDoOn[i], &QPushButton::clicked, this, [this, i] { cmdDoOn_Click(i); });
        connect(cmdDoOff[i], &QPushButton::clicked, this, [this, i] { cmdDoOff_Click(i); });
    }
    // Scroll follows the thumb while it moves: a drag reports each position, a key press, a
    // page click or the wheel its one step. Without tracking the slider's value, and so
    // Change, follows a drag only when the thumb is released; a key or page step changes it at
    // once. Moves made by the refresh raise neither (moveSliderQuietly).
    for (int i = 0; i < ZD6152::OutputChannels; ++i) {
        Slider[i]->setTracking(false);
        connect(Slider[i], &QSlider::sliderMoved, this, [this, i] { Slider_Scroll(i); });
        connect(Slider[i], &QSlider::actionTriggered, this, [this, i] { Slider_Scroll(i); });
        connect(Slider[i], &QSlider::valueChanged, this, [this, i] { Slider_Change(i); });
    }
}

// A click while a command for the same relay waits replaces that command.
void frmMain::cmdDoOn_Click(int Index)
{
    commands_.run({CommandQueue::Target::Relay, Index}, [this, Index] { return SetRelay(Index, 1); });
}

void frmMain::cmdDoOff_Click(int Index)
{
    commands_.run({CommandQueue::Target::Relay, Index}, [this, Index] { return SetRelay(Index, 0); });
}

// Sends the one relay's command with -1 (unchanged) for the other three, then reads all four
// relays back into their labels. A failure ends the command at that point: labels written so
// far keep their new texts, and the status line shows the error line. A command that succeeds
// leaves the status line as it was.
QCoro::Task<> frmMain::SetRelay(int Index, qint32 command)
{
    const BusyPointer busy;
    try {
        std::array<qint32, ZD6152::DoChannels> relays;
        for (int i = 0; i < ZD6152::DoChannels; ++i)
            relays[i] = i == Index ? command : -1;
        co_await ZD61521->SetDo(relays[0], relays[1], relays[2], relays[3]);
        for (int i = 0; i < ZD6152::DoChannels; ++i)
            lblDoVal[i]->setText(stateText(toInt32(ZD61521->GetDo(i + 1))));
    } catch (const Failure &failure) {
        showFailure(failure);
    }
}

void frmMain::Slider_Scroll(int Index)
{
    Text[Index]->setText(decimalText(Slider[Index]->sliderPosition()));
}

// One command once a move is complete, carrying the position the slider had then. A newer
// move of the same slider, given while its command still waits, replaces that command.
void frmMain::Slider_Change(int Index)
{
    const qint32 position = Slider[Index]->value();
    commands_.run({CommandQueue::Target::Output, Index},
                  [this, Index, position] { return SendOutput(Index, position); });
}

// The slider's channel value and -1 for the other channels of its kind. A refresh that ran
// while the command waited may have put the unit's earlier value into the slider and its box:
// both show the position being sent again, unless the operator is dragging the slider. A
// failed command shows the error line; it never ends the program.
QCoro::Task<> frmMain::SendOutput(int Index, qint32 position)
{
    if (!Slider[Index]->isSliderDown()) {
        moveSliderQuietly(*Slider[Index], position);
        if (const QString shown = decimalText(position); Text[Index]->text() != shown)
            Text[Index]->setText(shown);
    }
    try {
        if (Index < ZD6152::AoutChannels) {
            std::array<qint32, ZD6152::AoutChannels> aout{-1, -1};
            aout[Index] = position;
            co_await ZD61521->SetAout(aout[0], aout[1]);
        } else {
            std::array<qint32, ZD6152::PwmChannels> pwm{-1, -1, -1};
            pwm[Index - ZD6152::AoutChannels] = position;
            co_await ZD61521->SetPwm(pwm[0], pwm[1], pwm[2]);
        }
    } catch (const Failure &failure) {
        showFailure(failure);
    }
}
