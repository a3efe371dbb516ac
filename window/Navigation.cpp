// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the view, switching the zoom and the rate, and placing the markers.
#include "window/Unit1.h"

#include "capture/ViewSpan.h"
#include "measure/Edges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>

namespace {

// Samples per wheel notch: 48 pixel columns either way, so a notch moves the picture alike.
constexpr int WheelStep(bool zoom)
{
    return zoom ? 4 : 16;
}

// The view's start that puts sample in its middle; the capture clamps it to the scroll range.
constexpr int CentredOn(int sample, bool zoom)
{
    return sample - capture::SamplesPerView(zoom) / 2;
}

} // namespace

// Each handler hands its control's new value to the capture, which clamps the view to the scroll
// range of the zoom; ShowCapture then sets the scroll bar, the range fields and the picture. A
// control that ShowCapture set runs its handler too, and finds nothing left to change.

void TForm1::ScrollBar1Change()
{
    if (ScrollBar1->value() != Capture.ViewStart())
        Capture.SetViewStart(ScrollBar1->value());
}

void TForm1::ZoomX4Click()
{
    Capture.SetZoom(ZoomX4->isChecked());
}

void TForm1::SampleRateChange()
{
    // The marker times follow the rate.
    if (SampleRate->currentIndex() != Capture.RateIndex())
        Capture.SetRateIndex(SampleRate->currentIndex());
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int)
{
    if (button == Qt::RightButton)
        Capture.SetMarkers(x, Capture.Marker2X());
    else
        Capture.SetMarkers(Capture.Marker1X(), x);
}

void TForm1::PaintBoxWheelTurned(int notches)
{
    // Away from the user goes back towards sample 0, as the scroll bar itself does under the wheel.
    Capture.SetViewStart(Capture.ViewStart() - notches * WheelStep(Capture.Zoom()));
}

void TForm1::ScrollToTrigger()
{
    const std::int32_t trigger = Capture.TriggerPos();
    if (trigger >= 0 && trigger < capture::SampleCount)
        Capture.SetViewStart(CentredOn(trigger, Capture.Zoom()));
}

void TForm1::ScrollToEdge(bool forward)
{
    const bool stayed = LastEdgeStep.viewStart == Capture.ViewStart() && LastEdgeStep.zoom == Capture.Zoom();
    const int from = stayed ? LastEdgeStep.sample : (Capture.ViewStart() + Capture.ViewEnd() + 1) / 2;
    const std::optional<int> edge = forward ? measure::NextEdge(Capture.Samples(), MarkedChannel, from)
                                            : measure::PreviousEdge(Capture.Samples(), MarkedChannel, from);
    if (!edge)
        return;
    Capture.SetViewStart(CentredOn(*edge, Capture.Zoom()));
    LastEdgeStep = {*edge, Capture.ViewStart(), Capture.Zoom()};
}
