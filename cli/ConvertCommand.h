// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli convert: a sampling file written in another format.
#pragma once

#include "cli/CliArguments.h"

namespace cli {

// The exit code: 0 written, 1 when the input could not be read or the output not written.
int RunConvert(const ConvertArguments& arguments);

} // namespace cli
