// SPDX-License-Identifier: GPL-3.0-or-later
// One channel's traces at the normal zoom, four samples (twelve columns) at a time, each row's
// piece looked up by the samples' levels and edges: drawn sample by sample, a full view's traces
// took a third of a render's instructions.
#pragma once

#include "display/LevelBits.h"

#include <cstdint>

namespace display {

// The rows one channel's samples are drawn into: between the levels, the low level, the high level.
struct ChannelRows {
    std::uint32_t* edges;
    std::uint32_t* low;
    std::uint32_t* high;
    const std::uint32_t* ground;     // of the levels' rows
    const std::uint32_t* edgeGround; // of the rows between them: edges itself when it holds marks
};

inline constexpr int GroupSamples = 4;

// How many whole groups of the next samples fit from column x0 on, in an image this wide.
int GroupCount(int samples, int x0, int width);

// Channel k of the first groups * GroupSamples samples of bits, from column x0 on, drawn over
// whatever the rows held there. Returns the column after them.
int DrawGroups(const ChannelRows& rows, const LevelBits& bits, int groups, int x0, int k);

// The rows' ground outside columns from..to-1, and on its side columns inside them where no
// trace runs.
void GroundAround(const ChannelRows& rows, int from, int to, int width);

} // namespace display
