// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli capture: one acquisition over the port, as the window makes it, written to a file.
#pragma once

#include "cli/CliArguments.h"

namespace cli {

// Runs the event loop until the answer is in, the time limit passes, the line is lost or the
// user interrupts; the exit code (0 written, 1 failed).
int RunCapture(const CaptureArguments& arguments);

} // namespace cli
