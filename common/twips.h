// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Layout tables are in twips (1/1440 inch); widgets are placed in pixels at the screen's
// logical DPI.

#include <QRect>

class QWidget;

int twipsToPixels(int twips, qreal logicalDpi);

// A control's place in a layout table: left, top, width and height in twips.
struct Twips
{
    int left, top, width, height;
};

// Places the widget at its table place, in pixels of its window's screen.
void placeTwips(QWidget *widget, const Twips &place);

// A rectangle given in twips (left, top, width, height), in pixels for the widget's screen.
QRect twipsRect(const QWidget &widget, int left, int top, int width, int height);
