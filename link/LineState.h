// SPDX-License-Identifier: GPL-3.0-or-later
// The line settings a serial device has before we open it, so that what the port text leaves out
// stays as it was (opening through Qt would put its own defaults in their place).
#pragma once

#include "link/PortText.h"

#include <termios.h>

namespace devlink {

// Baud rate, parity, data bits and stop bits of a terminal's settings; a baud rate without a
// number of its own is left empty.
LineSettings LineSettingsOf(const termios& line);

// The device's current settings, read without waiting for it or making it a controlling
// terminal; empty when it cannot be read.
LineSettings CurrentLineSettings(const QString& devicePath);

} // namespace devlink
