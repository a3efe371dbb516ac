// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a device node is a terminal line, told from the node alone: opening an arbitrary
// character device for writing can start what it drives.
#pragma once

#include <QString>

namespace devlink {

// A character device of the terminal class (a serial port, a USB serial adapter, a
// pseudo-terminal). Where the system does not say, any character device counts.
bool IsSerialNode(const QString& devicePath);

// A pseudo-terminal's slave side, whose number the next terminal opened anywhere may take.
bool IsPseudoTerminal(const QString& devicePath);

} // namespace devlink
