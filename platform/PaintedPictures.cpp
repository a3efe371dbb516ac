// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PaintedPictures.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace platform {

const QImage* PaintedPictures::TargetImage(QPainter& painter, const QRect& rect, Target* target, QRect* pixels)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const QTransform transform = painter.deviceTransform();
    // Only a whole-pixel scale and shift puts the rectangle on whole pixels.
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
        transform.m11() != std::floor(transform.m11()))
        return nullptr;
    const QRectF mapped = transform.mapRect(QRectF(rect));
    *pixels = mapped.toAlignedRect();
    if (QRectF(*pixels) != mapped)
        return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    if (!image->rect().contains(*pixels))
        return nullptr;
    *target = {image, image->format(), transform};
    return image;
}

bool PaintedPictures::Draw(QPainter& painter, const QRect& rect, const QString& key) const
{
    Target target;
    QRect pixels;
    if (!TargetImage(painter, rect, &target, &pixels) || !(target == target_))
        return false;
    const auto found = pictures_.constFind(key);
    if (found == pictures_.cend())
        return false;
    painter.drawImage(rect.topLeft(), *found);
    return true;
}

void PaintedPictures::Keep(QPainter& painter, const QRect& rect, const QString& key)
{
    Target target;
    QRect pixels;
    const QImage* image = TargetImage(painter, rect, &target, &pixels);
    if (!image)
        return;
    if (!(target == target_)) {
        Clear();
        target_ = target;
    }
    if (pictures_.contains(key))
        return;
    if (pictures_.size() >= most_)
        pictures_.remove(order_.takeFirst());
    QImage picture = image->copy(pixels);
    picture.setDevicePixelRatio(target.transform.m11());
    pictures_.insert(key, picture);
    order_.append(key);
}

void PaintedPictures::Clear()
{
    pictures_.clear();
    order_.clear();
    target_ = {};
}

} // namespace platform
