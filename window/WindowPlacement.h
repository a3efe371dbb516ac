// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window opens on its screen, and where a window opened from it goes.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace window {

// Centred in the screen's available area; along a direction in which the window is larger than
// that area, it starts at the area's edge instead, so its top-left corner (title bar, rate list)
// stays on screen.
QPoint PlacedTopLeft(const QRect& available, const QSize& window);

// The frame of a window placed straight below the frame above, never over it: its left edge with
// the one above, as large as wanted (frame included) or as the available area leaves room for.
// Only where the room below holds less than minimumHeight does it lie at the area's bottom instead,
// over the one above, since a window of no height would be lost.
QRect PlacedBelow(const QRect& available, const QRect& above, const QSize& wanted, int minimumHeight);

// Moves and sizes a window not shown yet below the main window, by PlacedBelow on the main
// window's screen; its client area is not worth placing there below leastHeight.
void PlaceBelowMainWindow(QWidget& window, const QWidget& mainWindow, int leastHeight);

// Shows a window of the main window's in front; until it is placed, places it below first.
void ShowInFrontBelowMainWindow(QWidget& window, const QWidget& mainWindow, int leastHeight, bool& placed);

} // namespace window
