// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window opens on its screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace window {

// Centred in the screen's available area; along a direction in which the window is larger than
// that area, it starts at the area's edge instead, so its top-left corner (title bar, rate list)
// stays on screen.
QPoint PlacedTopLeft(const QRect& available, const QSize& window);

} // namespace window
