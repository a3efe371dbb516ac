// SPDX-License-Identifier: GPL-3.0-or-later
// A pen-and-brush canvas over an RGB32 image whose "line to" leaves the end point out,
// drawn straight into the scan lines.
#pragma once

#include "platform/Colours.h"

#include <QImage>
#include <QRgb>

#include <cstdint>

namespace platform {

class Canvas {
public:
    // The image must be Format_RGB32 (or ARGB32) and outlive the canvas.
    explicit Canvas(QImage& image);

    void SetPenColor(QRgb colour) { pen_ = Opaque(colour); }
    void SetBrushColor(QRgb colour) { brush_ = Opaque(colour); }

    void MoveTo(int x, int y)
    {
        x_ = x;
        y_ = y;
    }
    // Paints from the current position up to, but not including, (x, y); then moves there.
    void LineTo(int x, int y);
    // Outline with the pen and inside with the brush; covers columns x1..x2-1, rows y1..y2-1.
    void Rectangle(int x1, int y1, int x2, int y2);

    int PenX() const { return x_; }
    int PenY() const { return y_; }

private:
    void LineToClipped(int x, int y);
    void Plot(int x, int y);
    void HorizontalRun(int y, int from, int to, std::uint32_t colour); // from..to inclusive, clipped
    void VerticalRun(int x, int from, int to, std::uint32_t colour);

    QImage* image_;
    std::uint32_t* bits_;
    qsizetype stride_; // in pixels
    int width_;
    int height_;
    std::uint32_t pen_ = Opaque(Black);
    std::uint32_t brush_ = Opaque(0xFFFFFF);
    int x_ = 0;
    int y_ = 0;
};

// The traces are thousands of short level and edge lines inside the image: those stay inline.
inline void Canvas::LineTo(int x, int y)
{
    if (unsigned(x_) < unsigned(width_) && unsigned(y_) < unsigned(height_) && unsigned(x) <= unsigned(width_) &&
        unsigned(y) <= unsigned(height_)) {
        if (y == y_) {
            std::uint32_t* row = bits_ + y * stride_;
            for (int i = x > x_ ? x_ : x + 1, last = x > x_ ? x - 1 : x_; i <= last; ++i)
                row[i] = pen_;
            x_ = x;
            return;
        }
        if (x == x_) {
            const int first = y > y_ ? y_ : y + 1, last = y > y_ ? y - 1 : y_;
            std::uint32_t* p = bits_ + first * stride_ + x;
            for (int i = first; i <= last; ++i, p += stride_)
                *p = pen_;
            y_ = y;
            return;
        }
    }
    LineToClipped(x, y);
}

} // namespace platform
