// SPDX-License-Identifier: GPL-3.0-or-later
// What the program sets on its application object before the main window exists.
#pragma once

namespace window {

// The application title "Quelvarin", the Fusion style, and Qt's own German texts for the
// standard buttons and dialogs. The title is not made the display name, which X11 would append
// to every window title.
void SetUpApplication();

} // namespace window
