// SPDX-License-Identifier: GPL-3.0-or-later
// The small pictures of the window: store and load buttons, and the window icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace window {

QPixmap FloppyDiskPicture(); // 20 x 20
QPixmap OpenFolderPicture(); // 16 x 16
QIcon WindowIcon();          // the installed icon, 48 and 128 pixels

// Decodes the window icon's pictures on a thread of their own; the next WindowIcon takes them.
void DecodeWindowIconAhead();

} // namespace window
