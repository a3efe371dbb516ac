// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

// Size, stride and pixel pointer are read once, so the image must keep its size and buffer while
// the canvas draws.
Canvas::Canvas(QImage& image)
    : image_(&image), bits_(reinterpret_cast<std::uint32_t*>(image.bits())), // bits() detaches once, here
      stride_(image.bytesPerLine() / 4), width_(image.width()), height_(image.height())
{
    Q_ASSERT(image.depth() == 32);
}

void Canvas::Plot(int x, int y)
{
    if (x >= 0 && x < width_ && y >= 0 && y < height_)
        bits_[y * stride_ + x] = pen_;
}

// Both ends are inclusive and clipped here: in a 10-pixel row, -3..12 becomes 0..9 and fills 10
// pixels. A run wholly outside ends up with from > to and paints nothing.
void Canvas::HorizontalRun(int y, int from, int to, std::uint32_t colour)
{
    if (y < 0 || y >= height_)
        return;
    from = std::max(from, 0);
    to = std::min(to, width_ - 1);
    if (from <= to)
        std::fill_n(bits_ + y * stride_ + from, to - from + 1, colour);
}

void Canvas::VerticalRun(int x, int from, int to, std::uint32_t colour)
{
    if (x < 0 || x >= width_)
        return;
    from = std::max(from, 0);
    to = std::min(to, height_ - 1);
    for (std::uint32_t* p = bits_ + from * stride_ + x; from <= to; ++from, p += stride_)
        *p = colour;
}

// Takes what the inline LineTo leaves over: slanted lines and ends outside the image. A
// zero-length line matches no branch and paints nothing.
void Canvas::LineToClipped(int x, int y)
{
    const int dx = x - x_;
    const int dy = y - y_;
    if (dy == 0 && dx != 0) {
        // Runs want ascending inclusive ends: 4 to 10 paints 4..9, while 10 to 4 paints 5..10, so
        // the start is painted and the end is not.
        HorizontalRun(y_, dx > 0 ? x_ : x + 1, dx > 0 ? x - 1 : x_, pen_);
    } else if (dx == 0 && dy != 0) {
        VerticalRun(x_, dy > 0 ? y_ : y + 1, dy > 0 ? y - 1 : y_, pen_);
    } else if (dx != 0) {
        // Slanted lines: Bresenham along the major axis, stopping one step short of the end.
        const int ax = std::abs(dx), ay = std::abs(dy);
        const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
        int px = x_, py = y_;
        if (ax >= ay) {
            // For dx = 4, dy = 2 the error runs 0, 4, 0, 4 and the pixels are (0,0), (1,0), (2,1),
            // (3,1); (4,2) is left out.
            int error = 2 * ay - ax;
            for (int i = 0; i < ax; ++i, px += sx) {
                Plot(px, py);
                if (error > 0) {
                    py += sy;
                    error -= 2 * ax;
                }
                error += 2 * ay;
            }
        } else {
            int error = 2 * ax - ay;
            for (int i = 0; i < ay; ++i, py += sy) {
                Plot(px, py);
                if (error > 0) {
                    px += sx;
                    error -= 2 * ay;
                }
                error += 2 * ax;
            }
        }
    }
    x_ = x;
    y_ = y;
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    const int right = x2 - 1, bottom = y2 - 1;
    if (right < x1 || bottom < y1)
        return;
    if (x1 <= 0 && y1 <= 0 && right >= width_ - 1 && bottom >= height_ - 1) {
        // Qt's own fill of a whole image is about twice as fast as filling it row by row.
        image_->fill(brush_);
        // fill() detaches if a copy shares the pixels, so the cached pointer has to be fetched
        // again.
        bits_ = reinterpret_cast<std::uint32_t*>(image_->bits());
    } else {
        for (int y = y1 + 1; y < bottom; ++y)
            HorizontalRun(y, x1, right, brush_);
    }
    // The outline comes after the brush, because the whole-image fill covers the border too.
    HorizontalRun(y1, x1, right, pen_);
    if (bottom > y1)
        HorizontalRun(bottom, x1, right, pen_);
    // The corners belong to the horizontal runs; with two rows or fewer these runs are empty.
    VerticalRun(x1, y1 + 1, bottom - 1, pen_);
    VerticalRun(right, y1 + 1, bottom - 1, pen_);
}

} // namespace platform
