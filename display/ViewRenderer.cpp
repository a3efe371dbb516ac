// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/ViewRenderer.h"

#include "display/ViewGeometry.h"
#include "platform/Colours.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace display {
namespace {

using display::DrawWidth;

// The outline's side columns, drawn over the traces in both areas.
constexpr std::array<int, 2> SideColumns{0, DrawWidth - 1};

// A view whose samples fill the width exactly, inside the capture: only such a view keeps every
// sample's columns whole and in place when it moves by whole samples.
bool Regular(const WaveformView& view)
{
    const int p = view.pixelsPerSample;
    return DrawWidth % p == 0 && view.start >= 0 && view.end == view.start + DrawWidth / p - 1 &&
           view.end < capture::SampleCount;
}

// The ground's outline: its side columns are silver wherever no trace runs, over the marks too.
void FrameSides(display::RingPicture& ring)
{
    for (const int x : SideColumns) {
        QImage column = ring.Columns(x, 1);
        auto* pixel = reinterpret_cast<std::uint32_t*>(column.bits());
        const qsizetype stride = column.bytesPerLine() / 4;
        for (int y = 1; y < column.height() - 1; ++y)
            if (pixel[y * stride] == platform::Opaque(platform::Black) ||
                pixel[y * stride] == platform::Opaque(platform::Orange))
                pixel[y * stride] = platform::Opaque(platform::Silver);
    }
}

// From row 0 down to the ground's bottom row, which stays silver; none outside the area.
void VerticalLine(display::RingPicture& ring, QRgb colour, int x, std::vector<int>& drawn)
{
    if (x < 0 || x >= DrawWidth)
        return;
    QImage& image = ring.Ring();
    auto* pixel = reinterpret_cast<QRgb*>(image.bits()) + ring.RingColumn(x);
    const qsizetype stride = image.bytesPerLine() / 4;
    const int bottom = image.height() - 1; // a call to Qt per row cost as much as the line itself
    for (int y = 0; y < bottom; ++y)
        pixel[y * stride] = platform::Opaque(colour);
    ring.MarkChanged(x, 1);
    drawn.push_back(x);
}

} // namespace

bool ViewRenderer::Scrolls(const WaveformView& view) const
{
    const bool sameMarks = view.differences ? differences_ && *view.differences == *differences_ : !differences_;
    return scrollable_ && view.pixelsPerSample == pixelsPerSample_ && Regular(view) &&
           std::abs(view.start - start_) < DrawWidth / view.pixelsPerSample && view.samples == samples_ && sameMarks;
}

void ViewRenderer::DrawSamples(display::RingPicture& ring, const WaveformView& view, int first, int last, Traces traces)
{
    const int p = view.pixelsPerSample;
    while (first <= last) {
        const int x = ColumnOfSample(view.start, p, first);
        // The origin moves by whole samples, so no sample's columns cross the ring's wrap.
        const int upTo = std::min(last, first + ring.ContiguousFrom(x) / p - 1);
        QImage strip = ring.Columns(x, (upTo - first + 1) * p);
        WaveformView part{view.samples, first, upTo, p};
        part.differences = view.differences;
        traces(strip, part, Sides::Open);
        first = upTo + 1;
    }
}

void ViewRenderer::Restore(display::RingPicture& ring, std::span<const int> columns, int shift, Traces traces) const
{
    WaveformView last{samples_, start_, start_ + DrawWidth / pixelsPerSample_ - 1, pixelsPerSample_};
    last.differences = differences_ ? &*differences_ : nullptr;
    for (const int x : columns) {
        // A column that scrolls out is drawn over by the samples that come in.
        if (const int stays = x - shift * pixelsPerSample_; stays < 0 || stays >= DrawWidth)
            continue;
        const int c = SampleAtColumn(start_, pixelsPerSample_, x);
        DrawSamples(ring, last, c, c, traces);
    }
}

void ViewRenderer::Update(display::RingPicture& ring, const WaveformView& view, bool scrolls, int shift, Traces traces)
{
    if (!scrolls) {
        ring.SetOrigin(0);
        QImage all = ring.Columns(0, DrawWidth);
        traces(all, view, Sides::Framed);
        return;
    }
    const int p = view.pixelsPerSample, shown = DrawWidth / p;
    ring.Move(shift * p);
    if (shift > 0)
        DrawSamples(ring, view, view.start + shown - shift, view.end, traces);
    else if (shift < 0)
        DrawSamples(ring, view, view.start, view.start - shift - 1, traces);
    // The outline's sides now lie over other samples' columns.
    FrameSides(ring);
}

void ViewRenderer::Render(display::RingPicture& digital, display::RingPicture& analog, const WaveformView& view,
                          const std::function<void()>& afterMarkers)
{
    Q_ASSERT(digital.Size() == QSize(DrawWidth, display::DigitalHeight));
    Q_ASSERT(analog.Size() == QSize(DrawWidth, display::AnalogHeight));
    Q_ASSERT(view.pixelsPerSample >= 1);
    const bool scrolls = Scrolls(view);
    const int shift = view.start - start_;

    if (scrolls)
        Restore(digital, digitalLines_, shift, DrawDigitalTraces);
    Update(digital, view, scrolls, shift, DrawDigitalTraces);
    digitalLines_.assign(SideColumns.begin(), SideColumns.end());
    VerticalLine(digital, platform::Aqua, view.marker1X, digitalLines_);
    VerticalLine(digital, platform::Lime, view.marker2X, digitalLines_);
    if (afterMarkers)
        afterMarkers();
    // Drawn last, so it lies on top of the markers; none when the trigger is outside the view.
    if (view.start <= view.triggerPos && view.triggerPos <= view.end)
        VerticalLine(digital, platform::Red, ColumnOfSample(view.start, view.pixelsPerSample, view.triggerPos),
                     digitalLines_);

    if (scrolls)
        Restore(analog, SideColumns, shift, DrawAnalogTraces);
    Update(analog, view, scrolls, shift, DrawAnalogTraces);

    scrollable_ = Regular(view);
    samples_ = view.samples;
    start_ = view.start;
    pixelsPerSample_ = view.pixelsPerSample;
    if (view.differences)
        differences_ = *view.differences;
    else
        differences_.reset();
}

} // namespace display
