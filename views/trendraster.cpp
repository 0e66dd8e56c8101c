// SPDX-License-Identifier: GPL-3.0-or-later
#include "trendraster.h"

#include <algorithm>

namespace {
// Far enough beyond any image to stand for "off it" without overflowing.
constexpr double offImage = 1.0e9;

// The whole pixel a coordinate falls in: std::floor is a library call on plain x86-64, and a
// full day of lines needs a few hundred thousand of these.
int pixelOf(double v)
{
    v = v < -offImage ? -offImage : (v > offImage ? offImage : v);
    const int whole = int(v);
    return whole - (v < whole);
}

// Moves the run from low to high toward row, stopping one short of it.
void towards(int &low, int &high, int row)
{
    if (row > high)
        high = row - 1;
    else if (row < low)
        low = row + 1;
}

class Pixels
{
public:
    Pixels(QImage &image, QRgb color, const QRect &clip)
        : bits_(image.bits()), stride_(image.bytesPerLine()), clip_(clip & image.rect()),
          color_(qPremultiply(color))
    {
    }

    void fillColumn(int column, int low, int high) const
    {
        if (column < clip_.left() || column > clip_.right())
            return;
        low = std::max(low, clip_.top());
        high = std::min(high, clip_.bottom());
        for (int row = low; row <= high; ++row)
            reinterpret_cast<QRgb *>(bits_ + qsizetype(row) * stride_)[column] = color_;
    }

    const QRect &clip() const { return clip_; }

private:
    uchar *bits_;
    qsizetype stride_;
    QRect clip_;
    QRgb color_;
};
} // namespace

void rasterizeLine(QImage &image, std::span<const QPointF> points, QRgb color, const QRect &clip)
{
    if (points.empty())
        return;
    const Pixels pixels(image, color, clip);
    QPointF previous = points.front();
    int column = pixelOf(previous.x());
    int low = pixelOf(previous.y()), high = low;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF point = points[i];
        const int next = pixelOf(point.x());
        if (next != column) {
            const double slope = (point.y() - previous.y()) / (point.x() - previous.x());
            const auto yAt = [&](int x) {
                return previous.y() + (double(x) - previous.x()) * slope;
            };
            towards(low, high, pixelOf(yAt(column + 1)));
            pixels.fillColumn(column, low, high);
            // The columns the segment only passes through, as far as the clip reaches.
            const int end = std::min(next, pixels.clip().right() + 1);
            for (int c = std::max(column + 1, pixels.clip().left()); c < end; ++c) {
                low = high = pixelOf(yAt(c));
                towards(low, high, pixelOf(yAt(c + 1)));
                pixels.fillColumn(c, low, high);
            }
            column = next;
            low = high = pixelOf(yAt(next));
        }
        const int row = pixelOf(point.y());
        low = std::min(low, row);
        high = std::max(high, row);
        previous = point;
    }
    pixels.fillColumn(column, low, high);
}

void rasterizeMarker(QImage &image, QPointF centre, int side, QRgb color, const QRect &clip)
{
    const Pixels pixels(image, color, clip);
    const int left = pixelOf(centre.x() - side / 2.0);
    const int top = pixelOf(centre.y() - side / 2.0);
    for (int column = left; column < left + side; ++column)
        pixels.fillColumn(column, top, top + side - 1);
}
