// SPDX-License-Identifier: GPL-3.0-or-later
// How samples map to pixel columns in the two drawing areas, normal and 4x zoom.
#pragma once

#include "capture/ViewSpan.h"

namespace display {

inline constexpr int DrawWidth = 1344; // both areas are drawn this wide
inline constexpr int DigitalHeight = 197;
inline constexpr int AnalogHeight = 135;

// Where a new window's markers start, as columns of the digital area.
inline constexpr int StartMarker1X = 15;
inline constexpr int StartMarker2X = 30;

constexpr int PixelsPerSample(bool zoom)
{
    return zoom ? 12 : 3;
}

// The sample shown at column x; it may lie outside the capture.
constexpr int SampleIndexAt(int viewStart, bool zoom, int x)
{
    return viewStart + x / PixelsPerSample(zoom);
}

// A view fills the areas' width exactly.
static_assert(capture::SamplesPerView(false) * PixelsPerSample(false) == DrawWidth);
static_assert(capture::SamplesPerView(true) * PixelsPerSample(true) == DrawWidth);

} // namespace display
