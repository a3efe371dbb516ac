// The one capture held in memory and the view onto it.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace capture {

inline constexpr int SampleCount = 2000;

using SampleArray = std::array<std::uint8_t, SampleCount>;

struct CaptureState {
    SampleArray Samples{};       // bit k of a sample is channel k
    std::int32_t TriggerPos = 0; // may lie outside 0..1999: then no trigger line
    std::int32_t ViewStart = 0;  // first sample shown, inclusive
    std::int32_t ViewEnd = 447;  // last sample shown, inclusive
    std::int32_t Marker1X = 15;  // pixel columns of the digital area, not sample indices
    std::int32_t Marker2X = 30;
    QString SavedTriggerMask; // mask text as it was when the field took the focus
};

} // namespace capture
