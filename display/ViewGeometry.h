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

// The sample shown at column x of a view from viewStart, p columns a sample; it may lie outside
// the capture.
constexpr int SampleAtColumn(int viewStart, int p, int x)
{
    return viewStart + x / p;
}

// The first column of a sample in such a view; outside the area when the sample is not shown.
// In the type of the sample's index, so far-off annotation positions do not overflow.
template <typename Index>
constexpr Index ColumnOfSample(int viewStart, int p, Index sample)
{
    return (sample - viewStart) * p;
}

static_assert(SampleAtColumn(0, 3, 2) == 0 && SampleAtColumn(0, 3, 3) == 1 && SampleAtColumn(10, 12, 23) == 11);
static_assert(ColumnOfSample(10, 12, 11) == 12 && ColumnOfSample(700, 3, 699) == -3);
static_assert(SampleAtColumn(1552, 3, DrawWidth - 1) == 1999);

// A view fills the areas' width exactly.
static_assert(capture::SamplesPerView(false) * PixelsPerSample(false) == DrawWidth);
static_assert(capture::SamplesPerView(true) * PixelsPerSample(true) == DrawWidth);

} // namespace display
