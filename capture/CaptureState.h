// SPDX-License-Identifier: GPL-3.0-or-later
// The capture's size: samples and channels.
#pragma once

#include <array>
#include <cstdint>

namespace capture {

inline constexpr int SampleCount = 2000;
inline constexpr int ChannelCount = 8; // bit k of a sample is channel k

using SampleArray = std::array<std::uint8_t, SampleCount>;

} // namespace capture
