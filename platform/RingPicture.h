// SPDX-License-Identifier: GPL-3.0-or-later
// A picture kept as a ring of columns: moving it sideways is a change of origin, after which
// only the columns that came in need drawing.
#pragma once

#include <QImage>

class QPainter;

namespace platform {

class RingPicture {
public:
    // Format_RGB32, black.
    explicit RingPicture(QSize size);

    QSize Size() const { return ring_.size(); }
    int Width() const { return ring_.width(); }

    // Picture column 0 shows ring column origin (taken modulo the width) from now on.
    void SetOrigin(int origin);
    int Origin() const { return origin_; }

    // How many picture columns from x on lie side by side in the ring, up to its wrap.
    int ContiguousFrom(int x) const { return Width() - RingColumn(x); }
    // Picture columns x..x+width-1, which must not cross the wrap, as an image over the ring's memory.
    QImage Columns(int x, int width);
    // The ring itself, where picture column x is ring column RingColumn(x): for drawing across
    // the wrap, or without making an image for a single column.
    QImage& Ring() { return ring_; }
    int RingColumn(int x) const { return (origin_ + x) % Width(); }

    void Paint(QPainter& painter, const QRect& dirty) const;
    QImage Composed() const;

private:
    QImage ring_;
    int origin_ = 0;
};

} // namespace platform
