// Where a port name (COM6, \\.\COM12) lives on this host.
#pragma once

#include <QString>

namespace devlink {

// The folder of per-user port links: ${XDG_CONFIG_HOME:-$HOME/.config}/quelvarin/ports.
QString PortLinkFolder();

// The device to open for a port name: the link COMn in the link folder if there is one, else
// COM1..32 = /dev/ttyS0..31, COM33..64 = /dev/ttyUSB0..31, COM65..96 = /dev/ttyACM0..31.
// Names other than COM1..COM99 (case-insensitive, no leading zero) give an empty text.
QString PortDevicePath(const QString& portName);

} // namespace devlink
