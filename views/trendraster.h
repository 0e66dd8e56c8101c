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
#include <QPolygonF>

// Draws the polyline through points, in the image's pixel coordinates (pixel (i, j) covers x
// from i to i + 1 and y from j to j + 1) with x never decreasing, into image, which is
// Format_ARGB32_Premultiplied. Whatever falls outside the image is left out.
void rasterizeLine(QImage &image, const QPolygonF &points, QRgb color);

// A square of side pixels centred on centre.
void rasterizeMarker(QImage &image, QPointF centre, int side, QRgb color);
