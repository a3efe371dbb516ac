// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PaintTarget.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace platform {

// Finds the image behind a painter and the pixels a rectangle covers there, giving up at the first
// condition that fails; a separate check picks the formats that take RGB32 pixels unchanged.
std::optional<PaintTarget> PaintTargetOf(QPainter& painter, const QRect& rect)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return std::nullopt;
    const QTransform transform = painter.deviceTransform();
    // Only a whole-pixel scale and shift puts the rectangle on whole pixels.
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
        transform.m11() != std::floor(transform.m11()))
        return std::nullopt;
    const QRectF mapped = transform.mapRect(QRectF(rect));
    const QRect pixels = mapped.toAlignedRect();
    auto* image = static_cast<QImage*>(device);
    // toAlignedRect rounds outward, so a half-pixel shift makes the two differ. At scale 2, a 4x2
    // rectangle gives 8x4 pixels.
    if (QRectF(pixels) != mapped || !image->rect().contains(pixels))
        return std::nullopt;
    return PaintTarget{image, pixels, transform};
}

bool TakesOpaqueRgb32(const QImage& image)
{
    const QImage::Format format = image.format();
    // An RGB32 pixel's top byte is 0xff, which both ARGB formats read as full alpha.
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

} // namespace platform
