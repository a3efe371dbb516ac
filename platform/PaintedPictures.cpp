// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PaintedPictures.h"

#include "platform/PaintTarget.h"

#include <QPainter>

namespace platform {

// Stores copies of painted pixels by key, all taken from one target: the same image, format and
// transform. Draw succeeds only on that target, while Keep starts afresh when the target differs.
// The hash and the order list change together, so the oldest key can be dropped at the limit.
const QImage* PaintedPictures::TargetImage(QPainter& painter, const QRect& rect, Target* target, QRect* pixels)
{
    const std::optional<PaintTarget> found = PaintTargetOf(painter, rect);
    if (!found)
        return nullptr;
    *pixels = found->pixels;
    *target = {found->image, found->image->format(), found->transform};
    return found->image;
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
    // Pixels outside the clip are the target's older ones, not this paint's.
    Q_ASSERT(!painter.hasClipping() || painter.clipRegion().contains(rect));
    Target target;
    QRect pixels;
    const QImage* image = TargetImage(painter, rect, &target, &pixels);
    if (!image)
        return;
    if (!(target == target_)) {
        Clear();
        target_ = target;
    }
    // The first picture for a key stays, so order_ lists each key once.
    if (pictures_.contains(key))
        return;
    if (pictures_.size() >= most_)
        pictures_.remove(order_.takeFirst());
    QImage picture = image->copy(pixels);
    // At scale 2, a copy 200 pixels wide then measures 100 units, so Draw puts it back pixel for
    // pixel.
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
