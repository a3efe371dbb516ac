// SPDX-License-Identifier: GPL-3.0-or-later
// The marker read-outs: times, their difference and frequency, the samples under the markers.
#pragma once

#include "capture/CaptureState.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace display {

struct ReadoutInput {
    const capture::SampleArray& samples;
    int rateIndex = 0; // -1: no rate selected
    bool zoom = false;
    int marker1X = 0;
    int marker2X = 0;
    int viewStart = 0;
    std::int32_t triggerPos = 0;
};

struct ReadoutTexts {
    QString c1Time, c2Time, deltaTime, tPos, c1Byte, c2Byte, c1Chr, c2Chr;
    std::optional<QString> freq; // none when the markers give the same time: the field keeps its text
};

// micros * x / pixelsPerSample to the nearest integer, an exact half to the even one.
std::int64_t MarkerTime(int micros, int x, int pixelsPerSample);

// The sample shown at column x; a column beyond the capture reads as 0.
std::uint8_t SampleAtX(const capture::SampleArray& samples, int viewStart, bool zoom, int x);
// Eight digits, bit 7 first.
QString SampleBits(std::uint8_t value);
// The byte as a one-character text in the Windows code page; byte 0 gives an empty text.
QString SampleCharacter(std::uint8_t value);

ReadoutTexts ComputeReadouts(const ReadoutInput& input);

} // namespace display
