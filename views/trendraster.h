// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lines one pixel wide, drawn into an image one pixel column at a time: in each column a line
// lights one run of pixels, from where it enters the column through every point inside it, and
// on toward where it leaves, stopping one pixel short of the row where the next column takes
// over (so a shallow line is one pixel high, like a line drawn by the painter). What a line
// lights in a column depends only on where it enters and leaves the column and on its highest
// and lowest point in it, which is what the M4 aggregation (trendlines.h) keeps: a line through
// those points lights exactly the pixels of a line through every sample. The painter's own
// stroker costs about 40 ns a segment, several milliseconds for a full day of lines.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <span>

// Draws the polyline through points, in the image's pixel coordinates (pixel (i, j) covers x
// from i to i + 1 and y from j to j + 1) with x never decreasing, into image, which is 32 bits a
// pixel (RGB32 or premultiplied ARGB32). Only the pixels inside clip are drawn. The pixels of a
// column depend only on the points in it and the segments that enter and leave it, so drawing
// again only some columns, with the points from one before them to one after, gives the pixels
// a drawing of the whole line gives there.
void rasterizeLine(QImage &image, std::span<const QPointF> points, QRgb color, const QRect &clip);

// A square of side pixels centred on centre, inside clip.
void rasterizeMarker(QImage &image, QPointF centre, int side, QRgb color, const QRect &clip);
