// SPDX-License-Identifier: GPL-3.0-or-later
// A ring's picture composed into an image the caller keeps from step to step: a fresh image per
// step costs a test that composes thousands of views more in page faults than the drawing itself.
#pragma once

#include "display/RingPicture.h"

#include <QImage>
#include <QPainter>

namespace testdisplay {

inline void ComposeInto(const display::RingPicture& ring, QImage& picture)
{
    if (picture.size() != ring.Size() || picture.format() != QImage::Format_RGB32)
        picture = QImage(ring.Size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    ring.Paint(painter, picture.rect());
}

} // namespace testdisplay
