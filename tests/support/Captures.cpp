// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Captures.h"

namespace testsupport {

// Fills whole sample arrays from a formula on the index alone, so equal arguments give equal
// arrays.
capture::SampleArray Ramp(int step, int offset)
{
    capture::SampleArray samples{};
    // Values wrap at 256: Ramp(3, 250) begins 250, 253, 0, 3.
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * step + offset) & 0xFF);
    return samples;
}

capture::SampleArray Pattern(int seed)
{
    capture::SampleArray samples{};
    // With seed 5, sample 9 is 45 xor 1 = 44.
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * seed) ^ (i >> 3));
    return samples;
}

} // namespace testsupport
