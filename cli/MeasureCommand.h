// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli measure: the timing table of a sampling file on standard output.
#pragma once

#include "cli/CliArguments.h"

namespace cli {

// The exit code: 0 printed, 1 when the file could not be read.
int RunMeasure(const MeasureArguments& arguments);

} // namespace cli
