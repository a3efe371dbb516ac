// SPDX-License-Identifier: GPL-3.0-or-later
// How many samples a view holds, normal and 4x zoom, and how far it can scroll.
#pragma once

#include "capture/CaptureState.h"

namespace capture {

constexpr int SamplesPerView(bool zoom)
{
    return zoom ? 112 : 448;
}
constexpr int ScrollMaximum(bool zoom)
{
    return SampleCount - SamplesPerView(zoom);
}
constexpr int ViewEndFor(int viewStart, bool zoom)
{
    return viewStart + SamplesPerView(zoom) - 1;
}

static_assert(ScrollMaximum(false) == 1552 && ScrollMaximum(true) == 1888);

} // namespace capture
