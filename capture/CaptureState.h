// SPDX-License-Identifier: GPL-3.0-or-later
// The capture's size: samples, channels, and where a new window's view and markers start.
#pragma once

#include <array>
#include <cstdint>

namespace capture {

inline constexpr int SampleCount = 2000;
inline constexpr int ChannelCount = 8; // bit k of a sample is channel k

// Where a new window's view and markers start: the first 448 samples, markers at columns 15, 30.
inline constexpr std::int32_t StartViewEnd = 447;
inline constexpr std::int32_t StartMarker1X = 15;
inline constexpr std::int32_t StartMarker2X = 30;

using SampleArray = std::array<std::uint8_t, SampleCount>;

} // namespace capture
