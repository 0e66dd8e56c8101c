// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the trend plot draws for one channel: a polyline per unbroken stretch of samples in a
// time range, in (milliseconds since the epoch, value). A gap in the buffer ends a polyline.
// The range is cut into buckets (about one per pixel) and each bucket keeps its first, lowest,
// highest and last sample in time order, so a full day draws as fast as a minute and no spike
// is lost.

#include "trendbuffer.h"

#include <QList>
#include <QPolygonF>

// The sample just before `from` and the one just after `to` are included, so lines run to the
// edges of the plot.
QList<QPolygonF> trendLines(const TrendBuffer &buffer, int channel, qint64 from, qint64 to,
                            int buckets);

// The same points as steps: each value holds until the next sample.
QPolygonF toSteps(const QPolygonF &line);
