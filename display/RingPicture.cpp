// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/RingPicture.h"

#include <QPainter>

#include <utility>

namespace display {

RingPicture::RingPicture(QSize size) : ring_(size, QImage::Format_RGB32)
{
    ring_.fill(Qt::black);
}

void RingPicture::SetOrigin(int origin)
{
    origin_ = Wrapped(origin);
    change_ = Change{};
}

void RingPicture::Move(int columns)
{
    origin_ = Wrapped(origin_ + columns);
    if (change_.whole)
        return;
    change_.moved += columns;
    change_.drawn = change_.drawn.translated(-columns, 0) & QRect(QPoint(0, 0), Size());
}

void RingPicture::MarkChanged(int x, int width)
{
    Q_ASSERT(x >= 0 && width >= 1 && x + width <= Width());
    if (!change_.whole)
        change_.drawn += QRect(x, 0, width, Size().height());
}

RingPicture::Change RingPicture::TakeChange()
{
    return std::exchange(change_, Change{false, 0, {}});
}

QImage RingPicture::Columns(int x, int width)
{
    Q_ASSERT(x >= 0 && width >= 1 && width <= ContiguousFrom(x));
    MarkChanged(x, width);
    return QImage(ring_.bits() + qsizetype(RingColumn(x)) * 4, width, ring_.height(), ring_.bytesPerLine(),
                  QImage::Format_RGB32);
}

template <typename Draw>
void RingPicture::ForEachPiece(const QRect& dirty, Draw draw) const
{
    // Picture columns 0 .. Width()-origin-1 are the ring's right part, the others its left part.
    const int split = Width() - origin_;
    const QRect right = dirty & QRect(0, 0, split, ring_.height());
    const QRect left = dirty & QRect(split, 0, origin_, ring_.height());
    if (!right.isEmpty())
        draw(right, right.translated(origin_, 0));
    if (!left.isEmpty())
        draw(left, left.translated(-split, 0));
}

void RingPicture::Paint(QPainter& painter, const QRect& dirty) const
{
    Q_ASSERT(QRect(QPoint(0, 0), Size()).contains(dirty) || dirty.isEmpty());
    ForEachPiece(dirty, [&](const QRect& to, const QRect& from) { painter.drawImage(to.topLeft(), ring_, from); });
}

QImage RingPicture::Composed() const
{
    QImage picture(ring_.size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    Paint(painter, picture.rect());
    return picture;
}

} // namespace display
