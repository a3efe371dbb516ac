// SPDX-License-Identifier: GPL-3.0-or-later
// The overview of a whole capture: every channel as a thin lane, each column standing for the
// samples it covers (high, low, or a bar where the level changes), and where the view lies in it.
#pragma once

#include "capture/CaptureState.h"

#include <QImage>

namespace display {

inline constexpr int OverviewLaneHeight = 5;

// The first sample column x stands for, and the first column that shows a sample.
int OverviewSampleAt(int x, int width);
int OverviewColumnOf(int sample, int width);

// width x ChannelCount lanes; channel 0 on top, black traces on white.
QImage OverviewPicture(const capture::SampleArray& samples, int width);

// The columns [left, right) the view from viewStart covers.
struct OverviewSpan {
    int left = 0;
    int right = 0;
};
OverviewSpan OverviewViewSpan(int viewStart, bool zoom, int width);

// The view start that puts the view's middle on the sample under column x, within the scroll range.
int OverviewViewStartAt(int x, bool zoom, int width);

} // namespace display
