// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing one view of the capture: the eight channel traces with markers and trigger line in
// the digital area, the whole byte as a stepped trace in the analog area.
#pragma once

#include "capture/CaptureState.h"

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <functional>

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

// The whole picture of both areas, each Format_RGB32 at its drawn size: in the digital one the
// ground, channel traces, marker 1, marker 2 and trigger line, in that order. afterMarkers, when given, runs once the
// markers are drawn and before the trigger line: DrawCapture refreshes the read-outs there.
void RenderView(QImage& digital, QImage& analog, const WaveformView& view,
                const std::function<void()>& afterMarkers = {});

} // namespace display
