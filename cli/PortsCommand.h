// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli ports: the serial ports present, as the window's start-up prompt lists them.
#pragma once

namespace cli {

// One entry a line on standard output; the exit code is 0.
int RunPorts();

} // namespace cli
