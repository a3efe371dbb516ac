// SPDX-License-Identifier: GPL-3.0-or-later
// Edge counts, periods, pulse widths and duty cycle of each channel over a range of samples.
#pragma once

#include "capture/CaptureState.h"
#include "measure/Fraction.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace measure {

// Lengths of the whole periods or pulses seen, in microseconds.
struct Spread {
    int Count = 0;
    Fraction Min;
    Fraction Average;
    Fraction Max;
};

struct ChannelTiming {
    int RisingEdges = 0;
    int FallingEdges = 0;
    std::optional<Spread> Period; // rising edge to the next rising edge
    std::optional<Fraction> FrequencyHz;
    std::optional<Spread> High;
    std::optional<Spread> Low;
    std::optional<Fraction> DutyPercent; // high time over the whole periods
};

using ChannelTimings = std::array<ChannelTiming, capture::ChannelCount>;

// An edge lies at sample i when sample i differs from sample i - 1, and counts when
// first <= i <= last: a marker on the sample where a level begins takes that edge in.
// Only pulses and periods that begin and end on counted edges are measured.
// first and last are clamped to the samples given; first > last measures nothing.
ChannelTimings MeasureChannels(std::span<const std::uint8_t> samples, int first, int last, int microsPerSample);

} // namespace measure
