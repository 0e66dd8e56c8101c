// SPDX-License-Identifier: GPL-3.0-or-later
#include "rangecode.h"

// Supplies the items of both lists and joins a chosen pair of values into one channel code.
const QList<RangeItem> &rangeItems()
{
    static const QList<RangeItem> items{
        {QStringLiteral("０～＋２．５Ｖ"), 0},
        {QStringLiteral("－２．５～＋２．５Ｖ"), 1},
    };
    return items;
}

const QList<RangeItem> &rateItems()
{
    // DefaultRateIndex counts into this order, so moving an item can change the default.
    static const QList<RangeItem> items{
        {QStringLiteral("１．８８Hz"), 0x100}, {QStringLiteral("３．７６Hz"), 0x200},
        {QStringLiteral("７．５１Hz"), 0x300}, {QStringLiteral("１５．０Hz"), 0},
        {QStringLiteral("３０．０Hz"), 0x400}, {QStringLiteral("６１．６Hz"), 0x500},
        {QStringLiteral("８４．５Hz"), 0x600}, {QStringLiteral("１０１．１Hz"), 0x700},
    };
    return items;
}

qint32 rangeCode(bool measured, qint32 rangeValue, qint32 rateValue)
{
    // Range 1 with rate 0x500 gives 0x501, or 1281.
    return measured ? rangeValue + rateValue : RangeNotMeasured;
}
