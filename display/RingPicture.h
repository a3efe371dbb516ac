// SPDX-License-Identifier: GPL-3.0-or-later
// A picture kept as a ring of columns: moving it sideways is a change of origin, after which
// only the columns that came in need drawing. It notes what changed since it was last shown, so
// the screen can move its pixels alike and take only the columns drawn since.
#pragma once

#include <QImage>
#include <QRegion>

class QPainter;

namespace display {

class RingPicture {
public:
    // Format_RGB32, black.
    explicit RingPicture(QSize size);

    QSize Size() const { return ring_.size(); }
    int Width() const { return ring_.width(); }

    // Picture column 0 shows ring column origin (taken modulo the width) from now on; all of the
    // picture counts as changed.
    void SetOrigin(int origin);
    // The picture's content moves left by columns (right when negative): picture column x shows
    // what column x + columns showed.
    void Move(int columns);

    // How many picture columns from x on lie side by side in the ring, up to its wrap.
    int ContiguousFrom(int x) const { return Width() - RingColumn(x); }
    // Picture columns x..x+width-1, which must not cross the wrap, as an image over the ring's
    // memory; they count as changed.
    QImage Columns(int x, int width);
    // The ring itself, where picture column x is ring column RingColumn(x): for drawing across
    // the wrap, or without making an image for a single column. Mark what is drawn there.
    QImage& Ring() { return ring_; }
    int RingColumn(int x) const { return (origin_ + x) % Width(); }
    void MarkChanged(int x, int width);

    // Since the last TakeChange: either the whole picture, or its content moved by `moved`
    // columns as Move says and then the columns in `drawn` drawn anew.
    struct Change {
        bool whole = true;
        int moved = 0;
        QRegion drawn;
    };
    Change TakeChange();

    // dirty lies inside the picture.
    void Paint(QPainter& painter, const QRect& dirty) const;
    QImage Composed() const;

private:
    // draw(picture rectangle, ring rectangle) for the one or two pieces of dirty in the ring.
    template <typename Draw>
    void ForEachPiece(const QRect& dirty, Draw draw) const;
    // A ring column for any column number, taken modulo the width.
    int Wrapped(int column) const { return ((column % Width()) + Width()) % Width(); }

    QImage ring_;
    int origin_ = 0;
    Change change_;
};

} // namespace display
