// SPDX-License-Identifier: GPL-3.0-or-later
// Where a port name (COM6, \\.\COM12, /dev/ttyUSB0) lives on this host.
#pragma once

#include <QString>

#include <optional>

namespace devlink {

// The program's per-user settings folder: ${XDG_CONFIG_HOME:-$HOME/.config}/quelvarin.
QString ConfigFolder();

// The folder of per-user port links: ${XDG_CONFIG_HOME:-$HOME/.config}/quelvarin/ports.
QString PortLinkFolder();

// The device to open for a port name: the link COMn in the link folder if there is one, else
// COM1..32 = /dev/ttyS0..31, COM33..64 = /dev/ttyUSB0..31, COM65..96 = /dev/ttyACM0..31.
// A leftover link (see IsLeftoverLink) counts as absent; a link that leads nowhere gives its target.
// An absolute path under /dev names its device itself. Any other name (COM0, COM06, LPT1, a
// path elsewhere) gives an empty text.
QString PortDevicePath(const QString& portName);

// The COM number that the fixed table gives to a device path, if any.
std::optional<int> TableComNumber(const QString& devicePath);

} // namespace devlink
