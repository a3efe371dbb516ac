// SPDX-License-Identifier: GPL-3.0-or-later
// Where annotations go in the strip under the view, and how a chosen annotation moves the view and
// the markers: the digital area's geometry, sample s at x = (s - view start) x pixels per sample.
#pragma once

#include "decode/DecodeRun.h"
#include "decode/StripRows.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace window {

// A zero-width annotation's mark reaches this far to either side of its column.
inline constexpr int StripMarkHalfWidth = 3;

struct StripBox {
    int row = 0; // index into the strip's rows
    int left = 0;
    int right = 0; // exclusive; at least one column wider than left
    int annotationClass = 0;
    QString text; // the longest that fits, or empty; a mark's short text
    bool error = false;
    int annotation = -1; // index into the result's annotations; -1 for an error
    int mark = -1;       // the column of a zero-width annotation's mark; -1 for a box
};

// The boxes that fall in [0, width), clipped to it. textWidth measures a text in pixels. A
// zero-width annotation is a mark with its shortest text to the right where no box of its row
// lies; its box holds both.
std::vector<StripBox> LayoutStrip(const decode::DecodeResult& result, const std::vector<decode::StripRow>& rows,
                                  int viewStart, int pixelsPerSample, int width,
                                  const std::function<int(const QString&)>& textWidth);

struct ViewChoice {
    int viewStart;
    int marker1X;
    int marker2X;
};

// The view keeps its place when the start is in it, else begins at the start as far as the scroll
// range allows; marker 1 on the start, marker 2 on the end or the view's last column.
ViewChoice ViewForAnnotation(std::int64_t start, std::int64_t end, int viewStart, bool zoom);

} // namespace window
