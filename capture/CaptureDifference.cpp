// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CaptureDifference.h"

#include <algorithm>

namespace capture {

// XORs two captures sample by sample in each chosen channel and joins neighbouring differences
// into ranges; captures without any range count as the same, so a difference in a channel left out
// of the mask goes unnoticed.
ChannelDifferences CompareCaptures(const SampleArray& a, const SampleArray& b, std::uint8_t channels)
{
    ChannelDifferences differences;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        if ((channels >> channel & 1) == 0)
            continue;
        auto& ranges = differences[std::size_t(channel)];
        for (int i = 0; i < SampleCount; ++i) {
            if (((a[std::size_t(i)] ^ b[std::size_t(i)]) >> channel & 1) == 0)
                continue;
            // Differences at samples 3, 4 and 7 give the ranges 3 to 4 and 7 to 7.
            if (!ranges.empty() && ranges.back().Last == i - 1)
                ranges.back().Last = i;
            else
                ranges.push_back({i, i});
        }
    }
    return differences;
}

bool SameCaptures(const ChannelDifferences& differences)
{
    return std::all_of(differences.begin(), differences.end(), [](const auto& ranges) { return ranges.empty(); });
}

} // namespace capture
