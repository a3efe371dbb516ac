// SPDX-License-Identifier: GPL-3.0-or-later
// The installed decoders copied out of the started library into plain data.
#pragma once

#include "decode/DecoderCatalog.h"

#include <vector>

namespace decode {

// Every decoder the library has loaded, sorted by id.
std::vector<DecoderInfo> CatalogFromLibrary();

} // namespace decode
