// SPDX-License-Identifier: GPL-3.0-or-later
// Sample arrays for tests: simple enough to state the expected bytes, different enough from one
// another that a mix-up shows.
#pragma once

#include "capture/CaptureState.h"

namespace testsupport {

// Sample i = (i * step + offset) mod 256.
capture::SampleArray Ramp(int step, int offset = 0);

// Sample i = (i * seed) xor (i / 8), mod 256: differs from seed to seed and from a ramp.
capture::SampleArray Pattern(int seed);

} // namespace testsupport
