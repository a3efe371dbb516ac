// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/Edges.h"

#include <algorithm>

namespace measure {

// Finds level changes by comparing the channel's bit in each sample with the one before, starting
// no earlier than sample 1 because sample 0 has no predecessor. The two searches for a
// neighbouring edge run this same scan over one side of a sample and take the nearest end of the
// ordered result.
std::vector<Edge> EdgesOf(std::span<const std::uint8_t> samples, int first, int last, int channel)
{
    std::vector<Edge> edges;
    for (int i = std::max(first, 1); i <= last; ++i) {
        const bool now = (samples[std::size_t(i)] >> channel) & 1;
        const bool before = (samples[std::size_t(i - 1)] >> channel) & 1;
        if (now != before)
            edges.push_back({i, now});
    }
    return edges;
}

std::optional<int> NextEdge(std::span<const std::uint8_t> samples, int channel, int sample)
{
    const std::vector<Edge> after = EdgesOf(samples, sample + 1, int(samples.size()) - 1, channel);
    return after.empty() ? std::nullopt : std::optional<int>(after.front().Sample);
}

std::optional<int> PreviousEdge(std::span<const std::uint8_t> samples, int channel, int sample)
{
    // An edge exactly on sample is excluded, so repeated steps move on. A sample beyond the end is
    // pulled back to search the whole capture.
    const std::vector<Edge> before = EdgesOf(samples, 1, std::min(sample, int(samples.size())) - 1, channel);
    return before.empty() ? std::nullopt : std::optional<int>(before.back().Sample);
}

} // namespace measure
