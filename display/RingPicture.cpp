// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/RingPicture.h"

#include <QPainter>

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

namespace display {
namespace {

// Rows that start on a cache line, so a render's fills and row copies are whole-line stores: at
// malloc's 16-byte alignment they took up to a third longer, and by how much varied with where
// the allocation happened to fall.
constexpr std::size_t LineBytes = 64;

QImage CacheLineImage(QSize size)
{
    const std::size_t width = std::size_t(std::max(size.width(), 0)), height = std::size_t(std::max(size.height(), 0));
    const std::size_t stride = (width * 4 + LineBytes - 1) / LineBytes * LineBytes;
    const std::size_t bytes = stride * height;
    void* bits = ::operator new(bytes, std::align_val_t(LineBytes));
    return QImage(
        static_cast<uchar*>(bits), size.width(), size.height(), qsizetype(stride), QImage::Format_RGB32,
        [](void* memory) { ::operator delete(memory, std::align_val_t(LineBytes)); }, bits);
}

} // namespace

RingPicture::RingPicture(QSize size) : ring_(CacheLineImage(size))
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
