// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The analog range dialog's list items and its range codes. A code holds the range value in
// its low byte and the rate value in its second byte: rate number x 256 + range number.

#include <QList>
#include <QString>

struct RangeItem
{
    QString text;
    qint32 value;
};

// "０～＋２．５Ｖ" (0) and "－２．５～＋２．５Ｖ" (1).
const QList<RangeItem> &rangeItems();
// The eight conversion rates in list order; "１５．０Hz", the default, has the value 0.
const QList<RangeItem> &rateItems();

constexpr int DefaultRangeIndex = 0;
constexpr int DefaultRateIndex = 3;

// The code stored for a channel that is not measured. No measured channel's code is negative.
constexpr qint32 RangeNotMeasured = -1;

// The code of one channel: its range value plus its rate value when it is measured.
qint32 rangeCode(bool measured, qint32 rangeValue, qint32 rateValue);
