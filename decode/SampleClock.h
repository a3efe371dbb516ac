// SPDX-License-Identifier: GPL-3.0-or-later
// The library takes whole hertz only: a rate that is not whole is sent with every sample repeated.
#pragma once

#include <cstdint>

namespace decode {

struct SampleClock {
    std::uint64_t hertz;
    int repeat; // each capture sample is sent this often; positions are divided back by it
};

// For the rate list's index; "Test" and no selection count 1 µs per sample.
SampleClock SampleClockFor(int rateIndex);

} // namespace decode
