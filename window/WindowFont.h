// SPDX-License-Identifier: GPL-3.0-or-later
// The window's font: "MS Sans Serif" at 11 pixels, with a metric-compatible stand-in on hosts that lack it.
#pragma once

#include <QFont>

namespace window {

QFont RegularFont();
QFont BoldFont();

} // namespace window
