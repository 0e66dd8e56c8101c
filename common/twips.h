#pragma once

// Layout tables are in twips (1/1440 inch); widgets are placed in pixels at the screen's
// logical DPI.

#include <QRect>

class QWidget;

int twipsToPixels(int twips, qreal logicalDpi);

// A rectangle given in twips (left, top, width, height), in pixels for the widget's screen.
QRect twipsRect(const QWidget &widget, int left, int top, int width, int height);
