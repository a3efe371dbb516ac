// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli ports: the serial ports present, as the window's start-up prompt lists them.
#pragma once

#include "cli/CliArguments.h"
#include "link/PortAccess.h"

namespace cli {

// "missing", "in use", "no access", "not a serial line"; "free" for a port that can be opened.
QString PortStateName(const devlink::PortCheck& check);

// One entry a line, or the entries as CSV or JSON, on standard output; the exit code is 0.
int RunPorts(const PortsArguments& arguments);

} // namespace cli
