// SPDX-License-Identifier: GPL-3.0-or-later
// What the X server holds for a shown window, and real input through it, for tests that run on
// the xcb platform (quelvarin_add_xcb_test).
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QWidget;

namespace testsupport {

// The title as the window system shows it: the window's _NET_WM_NAME property on the server.
QString NetWmName(const QWidget* window);

// The window's top-left corner on the root window, in the server's own (device) pixels.
QPoint ServerTopLeft(const QWidget* window);

// What the server holds of an area of the window, once it has taken all Qt has sent it. Read on a
// connection of the test's own: a read through Qt's costs a hand-over between its threads.
QImage ServerImage(const QWidget* window, QRect area);

// A press and release of the left button at a global position, made by the X server's test
// extension (xdotool), so it reaches the program as a user's click does. False if xdotool failed.
bool RealClick(QPoint globalPosition);

// Where QUELVARIN_SCREENSHOT names a file, the whole screen goes there once the windows given
// have drawn; false only if that was asked for and failed.
bool StoreScreenshotIfAsked(std::initializer_list<QWidget*> windows);

// Keys pressed and released through the X server's test extension, in xdotool's names
// ("ctrl+f", "Return", "shift+F3"), to whichever window has the input focus.
bool RealKeys(const QStringList& keys);
// Text typed the same way.
bool RealType(const QString& text);

} // namespace testsupport
