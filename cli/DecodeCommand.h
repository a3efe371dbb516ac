// SPDX-License-Identifier: GPL-3.0-or-later
// quelvarin-cli decode: protocol decoders over capture files, as text, CSV or JSON.
#pragma once

#include "cli/CliArguments.h"

namespace cli {

// The exit code: 0 decoded, 1 when a file could not be read or a decoder failed, 2 when an
// argument names no installed decoder, channel or option.
int RunDecode(const DecodeArguments& arguments);

} // namespace cli
