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

struct StripBox {
    int row = 0; // index into the strip's rows
    int left = 0;
    int right = 0; // exclusive; at least one column wider than left
    int annotationClass = 0;
    QString text; // the longest that fits, or empty
    bool error = false;
};

// The boxes that fall in [0, width), clipped to it. textWidth measures a text in pixels.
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
