// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels a widget painted, taken back from its paint target right after the paint, so
// that painting the same content again is a copy of those very pixels: exact whatever way the
// target renders glyphs, and far cheaper than blending them anew.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTransform>

class QPainter;

namespace platform {

class PaintedPictures {
public:
    explicit PaintedPictures(qsizetype most) : most_(most) {}

    // Copies what was kept for key onto the painter's target, if it was kept from this target
    // at this place.
    bool Draw(QPainter& painter, const QRect& rect, const QString& key) const;
    // Keeps what the painter's target now holds in rect (the painter's coordinates) for key.
    void Keep(QPainter& painter, const QRect& rect, const QString& key);
    bool Contains(const QString& key) const { return pictures_.contains(key); }
    qsizetype Size() const { return pictures_.size(); }
    void Clear();

private:
    struct Target {
        const void* device = nullptr;
        QImage::Format format = QImage::Format_Invalid;
        QTransform transform;
        bool operator==(const Target&) const = default;
    };
    // The target's image and the rectangle's pixels in it, where they map one to one.
    static const QImage* TargetImage(QPainter& painter, const QRect& rect, Target* target, QRect* pixels);

    qsizetype most_;
    Target target_;
    QHash<QString, QImage> pictures_;
    QList<QString> order_; // oldest first
};

} // namespace platform
