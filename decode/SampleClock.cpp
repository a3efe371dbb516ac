// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/SampleClock.h"

#include "capture/SampleRates.h"

#include <numeric>

namespace decode {

SampleClock SampleClockFor(int rateIndex)
{
    constexpr int MicrosPerSecond = 1'000'000;
    const int micros = capture::MicrosPerSample(rateIndex);
    // 16 ms is 62.5 Hz: repeated twice it is 125 Hz.
    const int repeat = micros / std::gcd(MicrosPerSecond, micros);
    return {std::uint64_t(MicrosPerSecond) * std::uint64_t(repeat) / std::uint64_t(micros), repeat};
}

} // namespace decode
