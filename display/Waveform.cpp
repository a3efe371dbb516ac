#include "display/Waveform.h"

#include "capture/ViewGeometry.h"

#include <algorithm>

namespace display {
namespace {

// Samples outside the capture are never read, whatever range a caller passes.
int FirstDrawn(const WaveformView& view)
{
    return std::max(view.start, 0);
}
int LastDrawn(const WaveformView& view)
{
    return std::min(view.end, capture::SampleCount - 1);
}

// Sample 0 has no predecessor; its own level stands in, so no edge is drawn before it.
std::uint8_t Previous(const capture::SampleArray& samples, int c)
{
    return samples[c > 0 ? c - 1 : c];
}

// The silver-outlined black ground of an area.
void Ground(platform::Canvas& canvas, int height)
{
    canvas.SetPenColor(Silver);
    canvas.SetBrushColor(Black);
    canvas.Rectangle(0, 0, capture::DrawWidth, height);
}

void VerticalLine(platform::Canvas& canvas, QRgb colour, int x)
{
    canvas.SetPenColor(colour);
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, capture::DigitalHeight - 1);
}

} // namespace

void DrawDigitalTraces(platform::Canvas& canvas, const WaveformView& view)
{
    Ground(canvas, capture::DigitalHeight);

    canvas.SetPenColor(Yellow);
    const int p = view.pixelsPerSample;
    const int first = FirstDrawn(view), last = LastDrawn(view);
    for (int k = 0; k < 8; ++k) {
        for (int c = first; c <= last; ++c) {
            const int x0 = (c - view.start) * p;
            const int y = DigitalLevel(view.samples[c], k);
            canvas.MoveTo(x0, DigitalLevel(Previous(view.samples, c), k));
            canvas.LineTo(x0, y);
            canvas.LineTo(x0 + p, y);
        }
    }

    VerticalLine(canvas, Aqua, view.marker1X);
    VerticalLine(canvas, Lime, view.marker2X);
}

void DrawTriggerLine(platform::Canvas& canvas, const WaveformView& view)
{
    if (view.start <= view.triggerPos && view.triggerPos <= view.end)
        VerticalLine(canvas, Red, (view.triggerPos - view.start) * view.pixelsPerSample);
}

void DrawAnalogTrace(platform::Canvas& canvas, const WaveformView& view)
{
    Ground(canvas, capture::AnalogHeight);

    canvas.SetPenColor(Fuchsia);
    const int p = view.pixelsPerSample;
    const int first = FirstDrawn(view), last = LastDrawn(view);
    if (first > last)
        return;
    canvas.MoveTo(0, AnalogLevel(view.samples[first]));
    for (int c = first; c <= last; ++c) {
        const int x0 = (c - view.start) * p;
        const int a = AnalogLevel(view.samples[c]);
        canvas.LineTo(x0, AnalogLevel(Previous(view.samples, c)));
        canvas.LineTo(x0, a);
        canvas.LineTo(x0 + p, a);
    }
}

void RenderView(QImage& digital, QImage& analog, const WaveformView& view, const std::function<void()>& afterMarkers)
{
    platform::Canvas digitalCanvas(digital);
    DrawDigitalTraces(digitalCanvas, view);
    if (afterMarkers)
        afterMarkers();
    DrawTriggerLine(digitalCanvas, view);
    platform::Canvas analogCanvas(analog);
    DrawAnalogTrace(analogCanvas, view);
}

} // namespace display
