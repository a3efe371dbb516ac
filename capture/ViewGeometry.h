// SPDX-License-Identifier: GPL-3.0-or-later
// How samples map to pixel columns in the two drawing areas, normal and 4x zoom.
#pragma once

#include "capture/CaptureState.h"

namespace capture {

inline constexpr int DrawWidth = 1344; // both areas are drawn this wide
inline constexpr int DigitalHeight = 197;
inline constexpr int AnalogHeight = 135;

constexpr int PixelsPerSample(bool zoom)
{
    return zoom ? 12 : 3;
}
constexpr int SamplesPerView(bool zoom)
{
    return DrawWidth / PixelsPerSample(zoom);
}
constexpr int ScrollMaximum(bool zoom)
{
    return SampleCount - SamplesPerView(zoom);
}
constexpr int ViewEndFor(int viewStart, bool zoom)
{
    return viewStart + SamplesPerView(zoom) - 1;
}

static_assert(SamplesPerView(false) == 448 && SamplesPerView(true) == 112);
static_assert(ScrollMaximum(false) == 1552 && ScrollMaximum(true) == 1888);
static_assert(StartViewEnd == ViewEndFor(0, false));

} // namespace capture
