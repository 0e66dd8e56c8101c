// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A view's window takes the size it asks for where the screen has room for it, and less where
// the screen's available area (without panels and docks) is smaller, at any scale factor: the
// sizes are in device-independent pixels, as the screen's available area is.

class QSize;
class QWidget;

// Resizes window to wanted, or to what fits on its screen with room for the window's frame,
// and moves it into the available area where it would stand outside it.
void fitToScreen(QWidget *window, const QSize &wanted);
