// SPDX-License-Identifier: GPL-3.0-or-later
// Where two captures differ: per channel the runs of samples in which its level is not the same.
#pragma once

#include "capture/CaptureState.h"

#include <array>
#include <cstdint>
#include <vector>

namespace capture {

struct DifferingRange {
    int First = 0; // sample numbers, inclusive
    int Last = 0;

    friend bool operator==(const DifferingRange&, const DifferingRange&) = default;
};

using ChannelDifferences = std::array<std::vector<DifferingRange>, ChannelCount>;

// For each channel whose bit is set in channels, the maximal runs of samples where a and b differ
// in that channel, in order; the other channels' lists stay empty.
ChannelDifferences CompareCaptures(const SampleArray& a, const SampleArray& b, std::uint8_t channels = 0xFF);

// Whether no channel has a range.
bool SameCaptures(const ChannelDifferences& differences);

} // namespace capture
