// SPDX-License-Identifier: GPL-3.0-or-later
// The prompt for the port text, with the ports present offered in its drop-down as they come and go.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace devlink {
class FolderWatch;
} // namespace devlink

// Starts the survey of the ports present on a thread of its own, unless one is waiting already; the
// next prompt offers what it found. A survey takes about as long as building the main window.
void SurveyPortsAhead();

// The text confirmed, or nothing when the prompt is cancelled. Choosing an entry puts its port
// text alone in the field; a typed text is taken as typed. While the prompt is open its list
// follows devices plugged in and out, and what is in the field stays. The caller keeps the watch of
// the list's folders from one prompt to the next: ending the system's watch (closing the inotify
// descriptor) makes the kernel wait some 10 to 20 ms, which the window would wait for.
std::optional<QString> AskPortText(QWidget* parent, devlink::FolderWatch& devices);
