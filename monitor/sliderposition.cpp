// SPDX-License-Identifier: GPL-3.0-or-later
#include "sliderposition.h"

#include "failure.h"
#include "failurenumbers.h"

#include <QAbstractSlider>
#include <QSignalBlocker>

// Sets a slider's value without its signals, after checking the position against the slider's own
// range; a refusal throws before anything has changed.
void moveSliderQuietly(QAbstractSlider &slider, qint32 position)
{
    if (position < slider.minimum() || position > slider.maximum())
        throw Failure(QStringLiteral("%1 の位置 %2 は範囲 %3～%4 の外です")
                          .arg(slider.objectName())
                          .arg(position)
                          .arg(slider.minimum())
                          .arg(slider.maximum()),
                      FailureNumber::InvalidPropertyValue);
    // Blocks the slider's signals until the function returns, then restores the blocking state it
    // had before.
    const QSignalBlocker quiet(slider);
    slider.setValue(position);
}
