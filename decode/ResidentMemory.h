// SPDX-License-Identifier: GPL-3.0-or-later
// A process's resident memory as the kernel counts it, for the decoder process's bounds and the
// soak's figures.
#pragma once

#include <cstdint>

#include <sys/types.h>

namespace decode {

// Bytes resident in memory; 0 when it cannot be read (the process is gone). pid 0: this process.
std::int64_t ResidentBytes(pid_t pid = 0);

} // namespace decode
