// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the trend plot draws for its channels: for each, a polyline per unbroken stretch of
// samples in a time range, in (milliseconds since the epoch, value). A gap in the buffer, or a
// sample not joined to the one before, ends a polyline; a stretch of one sample is a polyline
// of one point. The range is cut into one bucket per pixel column and each bucket keeps only
// the first, lowest, highest and last sample of a stretch in it, in time order (M4
// aggregation): a line through those points covers the same pixels as one through every
// sample, so a full day draws as fast as a few minutes and no spike is lost. All the channels
// are built in one pass over the buffer.

#include "trendbuffer.h"

#include <QList>
#include <QPolygonF>
#include <vector>

// The lines of each of channels, in that order. The sample just before `from` and the one just
// after `to` are included, so lines run to the edges of the plot.
std::vector<QList<QPolygonF>> trendLines(const TrendBuffer &buffer,
                                         const std::vector<int> &channels, qint64 from, qint64 to,
                                         int columns);

// The same points as steps: each value holds until the next sample.
QPolygonF toSteps(const QPolygonF &line);
