// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/LevelBits.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cstring>

namespace display {

LevelBits::LevelBits(const capture::SampleArray& samples, int first, int last)
{
    const int count = last - first + 1;
    Q_ASSERT(count <= 0 || (first >= 0 && last < capture::SampleCount && count <= Words * 64));
    for (int i = 0; i < count; i += 8) {
        // Eight samples in one word, byte j from sample i + j; past the last, zeros.
        std::uint64_t bytes = 0;
        if (std::endian::native == std::endian::little && count - i >= 8)
            std::memcpy(&bytes, &samples[std::size_t(first + i)], sizeof bytes);
        else
            for (int j = 0; j < std::min(8, count - i); ++j)
                bytes |= std::uint64_t(samples[std::size_t(first + i + j)]) << (8 * j);
        for (int k = 0; k < capture::ChannelCount; ++k) {
            // Gathers bit k of each byte into bit j of the product's top byte: the partial
            // products meet nowhere else in it, so nothing carries into it.
            const std::uint64_t eight = (((bytes >> k) & 0x0101010101010101u) * 0x0102040810204080u) >> 56;
            levels_[std::size_t(k)][std::size_t(i / 64)] |= eight << (i % 64);
        }
    }
    if (count <= 0)
        return;
    const std::uint8_t before = samples[std::size_t(first > 0 ? first - 1 : first)];
    for (int k = 0; k < capture::ChannelCount; ++k) {
        std::uint64_t carry = (before >> k) & 1;
        for (int w = 0; w < (count + 63) / 64; ++w) {
            const std::uint64_t level = levels_[std::size_t(k)][std::size_t(w)];
            edges_[std::size_t(k)][std::size_t(w)] = level ^ ((level << 1) | carry);
            carry = level >> 63;
        }
    }
}

} // namespace display
