// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/TraceGroups.h"

#include "display/ViewGeometry.h"
#include "platform/Colours.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace display {
namespace {

constexpr int P = display::PixelsPerSample(false);
constexpr int GroupColumns = GroupSamples * P;
using GroupPixels = std::array<std::uint32_t, GroupColumns>;

// Entry levels | edges << GroupSamples: sample j's columns on a row where bit j of levels says
// the level lies, its first column also where bit j of edges says it changes; black elsewhere.
constexpr auto MakeGroupTraces()
{
    std::array<GroupPixels, 1u << (2 * GroupSamples)> table{};
    for (unsigned index = 0; index < table.size(); ++index)
        for (int j = 0; j < GroupSamples; ++j)
            for (int i = 0; i < P; ++i) {
                const bool trace = ((index >> j) & 1) || (i == 0 && ((index >> (GroupSamples + j)) & 1));
                table[index][std::size_t(j * P + i)] = platform::Opaque(trace ? platform::Yellow : platform::Black);
            }
    return table;
}
constexpr auto GroupTraces = MakeGroupTraces();

} // namespace

int GroupCount(int samples, int x0, int width)
{
    return std::max(0, std::min(samples, (width - x0) / P) / GroupSamples);
}

int DrawGroups(const ChannelRows& rows, const LevelBits& bits, int groups, int x0, int k)
{
    constexpr unsigned all = (1u << GroupSamples) - 1;
    const std::uint32_t yellow = platform::Opaque(platform::Yellow);
    // Marks lie only between the levels, whose row then holds them already: only its edges go on.
    const bool marked = rows.edgeGround == rows.edges;
    for (int g = 0; g < groups; ++g, x0 += GroupColumns) {
        const unsigned levels = bits.Levels(k, g * GroupSamples, GroupSamples);
        const unsigned edges = bits.Edges(k, g * GroupSamples, GroupSamples);
        std::memcpy(rows.high + x0, GroupTraces[levels | edges << GroupSamples].data(), sizeof(GroupPixels));
        std::memcpy(rows.low + x0, GroupTraces[(~levels & all) | edges << GroupSamples].data(), sizeof(GroupPixels));
        if (marked) {
            for (int j = 0; j < GroupSamples; ++j)
                if ((edges >> j) & 1)
                    rows.edges[x0 + j * P] = yellow;
        } else {
            std::memcpy(rows.edges + x0, GroupTraces[edges << GroupSamples].data(), sizeof(GroupPixels));
        }
    }
    return x0;
}

void GroundAround(const ChannelRows& rows, int from, int to, int width)
{
    for (auto [row, ground] : {std::pair{rows.high, rows.ground}, std::pair{rows.low, rows.ground},
                               std::pair{rows.edges, rows.edgeGround}}) {
        if (row == ground) // a row that is its own ground is whole already
            continue;
        std::memcpy(row, ground, std::size_t(from) * 4);
        std::memcpy(row + to, ground + to, std::size_t(width - to) * 4);
        for (const int x : {0, width - 1})
            if (x >= from && x < to && row[x] != platform::Opaque(platform::Yellow))
                row[x] = ground[x];
    }
}

} // namespace display
