// SPDX-License-Identifier: GPL-3.0-or-later
// The channels' levels over a run of samples, and where each changes, as one bit a sample: the
// traces of several samples are then looked up at once instead of worked out sample by sample.
#pragma once

#include "capture/CaptureState.h"
#include "display/ViewGeometry.h"

#include <array>
#include <cstdint>

namespace display {

class LevelBits {
public:
    // Samples first..last, at most DrawWidth of them, inside the capture; none when last < first.
    LevelBits(const capture::SampleArray& samples, int first, int last);

    // Bits i..i+n-1 of channel k, sample first + i in bit 0. n divides 64 and i is a multiple of n.
    unsigned Levels(int k, int i, int n) const { return Take(levels_, k, i, n); }
    // Whether the level differs from the sample before's; the capture's first sample has none.
    unsigned Edges(int k, int i, int n) const { return Take(edges_, k, i, n); }

private:
    static constexpr int Words = (display::DrawWidth + 63) / 64;
    using Plane = std::array<std::array<std::uint64_t, Words>, capture::ChannelCount>;

    static unsigned Take(const Plane& plane, int k, int i, int n)
    {
        return unsigned(plane[std::size_t(k)][std::size_t(i / 64)] >> (i % 64)) & ((1u << n) - 1);
    }

    Plane levels_{};
    Plane edges_{};
};

} // namespace display
