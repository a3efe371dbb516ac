// SPDX-License-Identifier: GPL-3.0-or-later
// The device's answer to a request: the trigger word, low byte first, then the samples.
#pragma once

#include "capture/CaptureState.h"

#include <cstdint>

namespace devlink {

inline constexpr int AnswerLength = 2 + capture::SampleCount;

// The trigger word counts from this many samples before the capture's first one.
inline constexpr int TriggerWordOffset = 256;

// word may be out of range: a missing high byte reads as -1.
constexpr std::int32_t TriggerPosOfWord(int word)
{
    return word - TriggerWordOffset;
}

// The word that places the trigger on sample index of the capture.
constexpr std::uint16_t TriggerWordFor(int index)
{
    return static_cast<std::uint16_t>(TriggerWordOffset + index);
}

} // namespace devlink
