// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Moving a slider from code. A slider refuses a position outside its range with a failure
// instead of clamping it, and a move from code is not an operator's move: it raises no Scroll
// or Change, so nothing goes back to the unit.

#include <QtGlobal>

class QAbstractSlider;

// Throws Failure (InvalidPropertyValue) and leaves the slider alone when position is outside
// the slider's range.
void moveSliderQuietly(QAbstractSlider &slider, qint32 position);
