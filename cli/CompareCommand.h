// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli compare: per channel the sample ranges where two captures differ.
#pragma once

#include "cli/CliArguments.h"

namespace cli {

// The exit code: 0 equal in the channels chosen, 1 different, 2 when a capture cannot be read.
int RunCompare(const CompareArguments& arguments);

} // namespace cli
