// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli measure: the timing of every channel of capture files on standard output.
#pragma once

#include "cli/CliArguments.h"

namespace cli {

// The exit code: 0 printed, 1 when a file could not be read.
int RunMeasure(const MeasureArguments& arguments);

} // namespace cli
