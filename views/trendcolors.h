// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The colours of the trend's lines: Paul Tol's "muted" qualitative scheme, which stays
// distinguishable with the common kinds of colour blindness, in an order that puts the most
// different colours first, with black as a tenth. Each chart takes them in this order, so no
// colour repeats within a chart of up to ten lines. The event datagrams' marks are in an orange
// of Tol's "vibrant" scheme, none of the lines' colours.

#include <array>
#include <QColor>

constexpr std::array<QRgb, 10> trendColors{0x332288, 0xCC6677, 0x117733, 0xDDCC77, 0x88CCEE,
                                           0x882255, 0x44AA99, 0x999933, 0xAA4499, 0x000000};

constexpr QRgb trendEventColor = 0xEE7733;

inline QColor trendColor(std::size_t index)
{
    return QColor(trendColors[index % trendColors.size()]);
}
