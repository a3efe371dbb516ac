// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the traces of a run of samples: the eight channels in the digital area, the whole
// byte as a stepped trace in the analog area.
#pragma once

#include "capture/CaptureState.h"

#include <QImage>
#include <QRgb>

#include <cstdint>

namespace display {

struct WaveformView {
    const capture::SampleArray& samples;
    int start = 0; // first and last sample drawn, inclusive
    int end = 0;
    int pixelsPerSample = 3;
    int marker1X = 0; // pixel columns
    int marker2X = 0;
    std::int32_t triggerPos = 0;
};

// Row of channel k's level (k = 0..7) and of the analog level of a byte.
constexpr int DigitalLevel(std::uint8_t value, int channel)
{
    return 24 * (channel + 1) - 12 * ((value >> channel) & 1);
}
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
// are silver. Each sample's columns depend on that sample and the one before it only.
void DrawDigitalTraces(QImage& digital, const WaveformView& span, Sides sides);
void DrawAnalogTraces(QImage& analog, const WaveformView& span, Sides sides);

} // namespace display
