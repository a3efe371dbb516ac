// SPDX-License-Identifier: GPL-3.0-or-later
// The one capture held in memory and the view onto it.
#pragma once

#include <QString>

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

struct CaptureState {
    SampleArray Samples{};                 // bit k of a sample is channel k
    std::int32_t TriggerPos = 0;           // may lie outside 0..1999: then no trigger line
    std::int32_t ViewStart = 0;            // first sample shown, inclusive
    std::int32_t ViewEnd = StartViewEnd;   // last sample shown, inclusive
    std::int32_t Marker1X = StartMarker1X; // pixel columns of the digital area, not sample indices
    std::int32_t Marker2X = StartMarker2X;
    QString SavedTriggerMask; // mask text as it was when the field took the focus
};

} // namespace capture
