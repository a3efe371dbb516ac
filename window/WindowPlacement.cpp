// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/WindowPlacement.h"

namespace window {

QPoint PlacedTopLeft(const QRect& available, const QSize& window)
{
    const QPoint centred = available.center() - QRect(QPoint(), window).center();
    return {window.width() > available.width() ? available.left() : centred.x(),
            window.height() > available.height() ? available.top() : centred.y()};
}

} // namespace window
