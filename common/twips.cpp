// SPDX-License-Identifier: GPL-3.0-or-later
#include "twips.h"

#include <cmath>
#include <QWidget>

// Converts layout measures to whole pixels, rounding to the nearest: at 96 DPI, 1000 twips are
// 66.67 and become 67.
int twipsToPixels(int twips, qreal logicalDpi)
{
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

QRect twipsRect(const QWidget &widget, int left, int top, int width, int height)
{
    const qreal dpiX = widget.logicalDpiX();
    const qreal dpiY = widget.logicalDpiY();
    return QRect(twipsToPixels(left, dpiX), twipsToPixels(top, dpiY), twipsToPixels(width, dpiX),
                 twipsToPixels(height, dpiY));
}

void placeTwips(QWidget *widget, const Twips &place)
{
    // The DPI is the top-level window's, while the position set is relative to the widget's
    // parent.
    widget->setGeometry(
        twipsRect(*widget->window(), place.left, place.top, place.width, place.height));
}
