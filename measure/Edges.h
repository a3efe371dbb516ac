// SPDX-License-Identifier: GPL-3.0-or-later
// The edges of one channel: where its level changes, as the measurements and the view's steps see them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace measure {

struct Edge {
    int Sample; // the first sample of the new level
    bool Rising;
};

// An edge lies at sample i when sample i differs from sample i - 1; those with first <= i <= last,
// in order. first and last must lie within the samples.
std::vector<Edge> EdgesOf(std::span<const std::uint8_t> samples, int first, int last, int channel);

// The channel's nearest edge after sample, or before it; none when the capture ends first.
std::optional<int> NextEdge(std::span<const std::uint8_t> samples, int channel, int sample);
std::optional<int> PreviousEdge(std::span<const std::uint8_t> samples, int channel, int sample);

} // namespace measure
