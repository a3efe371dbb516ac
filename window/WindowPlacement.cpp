// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace window {

// Works out window positions as plain rectangle arithmetic, then applies them to widgets. Showing
// a window places it only while the caller's flag is unset, so a later call leaves its position
// alone. Placement below counts the frame in its sizes, taken from the main window.
QPoint PlacedTopLeft(const QRect& available, const QSize& window)
{
    const QPoint centred = available.center() - QRect(QPoint(), window).center();
    return {window.width() > available.width() ? available.left() : centred.x(),
            window.height() > available.height() ? available.top() : centred.y()};
}

QRect PlacedBelow(const QRect& available, const QRect& above, const QSize& wanted, int minimumHeight)
{
    const int left = std::clamp(above.left(), available.left(), available.right());
    const int width = std::min(wanted.width(), available.right() + 1 - left);
    const int top = std::max(above.bottom() + 1, available.top());
    // QRect's bottom() is top + height - 1, hence the + 1: in an area from 0 to 1079, a frame
    // above ending at 799 gives top 800 and room 280.
    const int room = available.bottom() + 1 - top;
    if (room < minimumHeight) {
        // With room 280 and a minimum of 300, a wanted height of 400 starts at 680, overlapping
        // the frame above.
        const int height = std::min(wanted.height(), available.height());
        return {left, available.bottom() + 1 - height, width, height};
    }
    return {left, top, width, std::min(wanted.height(), room)};
}

void PlaceBelowMainWindow(QWidget& window, const QWidget& mainWindow, int leastHeight)
{
    const QScreen* screen = mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.move(mainWindow.frameGeometry().bottomLeft() + QPoint(0, 1));
        return;
    }
    // Not shown yet, the window has no frame: it will get the one the main window has.
    const QSize frame = mainWindow.frameGeometry().size() - mainWindow.size();
    const QRect placed = PlacedBelow(screen->availableGeometry(), mainWindow.frameGeometry(), window.size() + frame,
                                     frame.height() + leastHeight);
    // resize() takes the size without the frame, move() the position with it.
    window.resize(placed.size() - frame);
    window.move(placed.topLeft());
}

void ShowInFrontBelowMainWindow(QWidget& window, const QWidget& mainWindow, int leastHeight, bool& placed)
{
    if (!placed) {
        PlaceBelowMainWindow(window, mainWindow, leastHeight);
        placed = true;
    }
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace window
