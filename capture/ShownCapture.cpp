// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/ShownCapture.h"

#include "capture/ViewSpan.h"

#include <algorithm>

namespace capture {

// Holds the recording and the view onto it, and tells followers about each change. The setters
// write their members first and emit Changed last, so a directly connected slot that reads back
// sees the new values. The view's start stays within 0 and the zoom's scroll maximum, which keeps
// the derived ViewEnd at 1999 or below.
ShownCapture::ShownCapture(QObject* parent) : QObject(parent) {}

int ShownCapture::ViewEnd() const
{
    return ViewEndFor(First, Zoomed);
}

void ShownCapture::SetRecording(const Recording& recording)
{
    Shown = recording;
    emit Changed(Recorded);
}

void ShownCapture::SetRateIndex(int rateIndex)
{
    Shown.RateIndex = rateIndex;
    emit Changed(Change::Rate);
}

void ShownCapture::SetViewStart(int viewStart)
{
    First = std::clamp(viewStart, 0, ScrollMaximum(Zoomed));
    emit Changed(Change::View);
}

void ShownCapture::SetZoom(bool zoom)
{
    Zoomed = zoom;
    // Only zooming out can move the start: a start of 1700 becomes 1552, one of 1000 stays.
    First = std::min(First, ScrollMaximum(Zoomed));
    // View is named too because the last sample shown changes with the zoom even when the start
    // stays.
    emit Changed(Changes(Change::Zoom) | Change::View);
}

void ShownCapture::SetMarkers(int marker1X, int marker2X)
{
    Marker1 = marker1X;
    Marker2 = marker2X;
    emit Changed(Change::Markers);
}

void ShownCapture::SetViewAndMarkers(int viewStart, int marker1X, int marker2X)
{
    First = std::clamp(viewStart, 0, ScrollMaximum(Zoomed));
    Marker1 = marker1X;
    Marker2 = marker2X;
    emit Changed(Changes(Change::View) | Change::Markers);
}

} // namespace capture
