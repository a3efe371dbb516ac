// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the view, switching the zoom and placing the markers.
#include "window/Unit1.h"

#include "capture/ViewGeometry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// Samples per wheel notch: 48 pixel columns either way, so a notch moves the picture alike.
constexpr int WheelStep(bool zoom)
{
    return zoom ? 4 : 16;
}

} // namespace

void TForm1::ScrollBar1Change()
{
    Capture.ViewStart = ScrollBar1->value();
    const bool zoom = ZoomX4->isChecked();
    Capture.ViewEnd = capture::ViewEndFor(Capture.ViewStart, zoom);
    // A maximum below the position clamps it and re-enters this handler before returning,
    // so what follows must read the view back from Capture, not from locals.
    ScrollBar1->setMaximum(capture::ScrollMaximum(zoom));
    SRStart->setText(QString::number(Capture.ViewStart));
    SREnd->setText(QString::number(Capture.ViewEnd));
    DrawCapture(Capture.ViewStart, Capture.ViewEnd);
}

void TForm1::ZoomX4Click()
{
    // The position does not change here, so the scroll bar would not call the handler itself.
    ScrollBar1Change();
}

void TForm1::SampleRateChange()
{
    // The marker times follow the rate.
    DrawCapture(Capture.ViewStart, Capture.ViewEnd);
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int)
{
    if (button == Qt::RightButton)
        Capture.Marker1X = x;
    else
        Capture.Marker2X = x;
    DrawCapture(Capture.ViewStart, Capture.ViewEnd);
}

void TForm1::PaintBoxWheelTurned(int notches)
{
    // Away from the user goes back towards sample 0, as the scroll bar itself does under the wheel.
    // setValue clamps to the range and runs ScrollBar1Change through valueChanged.
    ScrollBar1->setValue(ScrollBar1->value() - notches * WheelStep(ZoomX4->isChecked()));
}
