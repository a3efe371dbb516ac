// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the traces of a run of samples: the eight channels in the digital area, the whole
// byte as a stepped trace in the analog area.
#pragma once

#include "capture/CaptureDifference.h"
#include "capture/CaptureState.h"

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <optional>

namespace display {

struct WaveformView {
    const capture::SampleArray& samples;
    int start = 0; // first and last sample drawn, inclusive
    int end = 0;
    int pixelsPerSample = 3;
    int marker1X = 0; // pixel columns
    int marker2X = 0;
    std::int32_t triggerPos = 0;
    // Runs of samples marked in their channel's row, behind the trace; none when null.
    const capture::ChannelDifferences* differences = nullptr;
};

// Row of channel k's level (k = 0..7) and of the analog level of a byte.
constexpr int DigitalLevel(std::uint8_t value, int channel)
{
    return 24 * (channel + 1) - 12 * ((value >> channel) & 1);
}
// The channel whose trace band holds row y of the digital area: from two rows above its high line
// to two below its low line. The seven rows between two bands, and those above the first, hold none.
constexpr std::optional<int> ChannelAtRow(int y)
{
    constexpr int margin = 2;
    if (y < 0)
        return std::nullopt;
    const int channel = (y - 12 + margin) / 24;
    if (channel >= capture::ChannelCount)
        return std::nullopt;
    const int top = DigitalLevel(0xFF, channel) - margin;
    const int bottom = DigitalLevel(0x00, channel) + margin;
    if (y < top || y > bottom)
        return std::nullopt;
    return channel;
}
static_assert(ChannelAtRow(10) == 0 && ChannelAtRow(26) == 0 && !ChannelAtRow(9) && !ChannelAtRow(27));
static_assert(!ChannelAtRow(33) && ChannelAtRow(34) == 1 && ChannelAtRow(194) == 7 && !ChannelAtRow(195));
static_assert(!ChannelAtRow(-20) && !ChannelAtRow(0));

constexpr int AnalogLevel(std::uint8_t value)
{
    return (255 - value) / 2 + 1;
}

// Whether the ground's side columns are silver, as in a whole view, or left black, as in a strip
// of a few samples that the caller frames itself.
enum class Sides { Framed, Open };

// The ground and the traces of samples span.start..span.end, span.pixelsPerSample columns each
// from the image's column 0, into a Format_RGB32 image of the area's height and any width up to
// DrawWidth; columns right of the last sample keep the ground. The ground's top and bottom rows
// are silver. Each sample's columns depend on that sample and the one before it only, and in the
// digital area on whether it lies in one of span.differences' runs: then the ground between its
// channel's two levels is orange.
void DrawDigitalTraces(QImage& digital, const WaveformView& span, Sides sides);
void DrawAnalogTraces(QImage& analog, const WaveformView& span, Sides sides);

} // namespace display
