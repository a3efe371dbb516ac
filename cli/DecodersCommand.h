// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli decoders: the installed protocol decoders, or all one decoder takes and writes.
#pragma once

#include "cli/CliArguments.h"

namespace cli {

// The exit code: 0 shown, 2 when no decoder has the id asked for.
int RunDecoders(const DecodersArguments& arguments);

} // namespace cli
