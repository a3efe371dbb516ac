// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's first pictures wait for, begun on threads of their own while it connects to
// the display and builds its window, and taken where it is first needed.
#pragma once

namespace window {

// Before the application object exists: fontconfig reads its configuration and font caches, which
// the first text waits for, and the ports are surveyed for the prompt's list.
void BeginBeforeApplication();

// With the application object, in the program's own start only: the window icon is decoded and the
// icon theme's index read, which the prompt's buttons look their icons up in. Qt's icon themes are
// not for two threads at once: nothing may touch them (QIcon::fromTheme, a style's standard icons)
// before AwaitIconTheme.
void BeginWithApplication();

// Returns once the icon theme begun above is read; at once when none was begun.
void AwaitIconTheme();

} // namespace window
