// SPDX-License-Identifier: GPL-3.0-or-later
// The image a painter draws into, for taking pixels from it or copying pixels into it directly
// where the painter maps a rectangle onto it pixel for pixel.
#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include <optional>

class QPainter;

namespace platform {

struct PaintTarget {
    QImage* image = nullptr;
    QRect pixels; // the rectangle's pixels in the image
    QTransform transform;
};

// Empty unless the painter draws into an image and maps rect onto whole pixels inside it at a
// whole-number scale.
std::optional<PaintTarget> PaintTargetOf(QPainter& painter, const QRect& rect);

// Whether an opaque Format_RGB32 pixel copied into image bit for bit shows as drawImage would
// show it.
bool TakesOpaqueRgb32(const QImage& image);

} // namespace platform
