// SPDX-License-Identifier: GPL-3.0-or-later
// The "Dekoder" button and what the decoder window asks of the main window.
#include "window/Unit1.h"

#include "window/DecoderWindow.h"

#include <QScrollBar>

void TForm1::DekoderClick()
{
    // Made on first use, so that the decoder library starts only when it is needed.
    if (!Decoder)
        Decoder = new window::DecoderWindow(this);
    Decoder->ShowInFront();
}

void TForm1::ShowSpan(int viewStart, int marker1X, int marker2X)
{
    Capture.Marker1X = marker1X;
    Capture.Marker2X = marker2X;
    if (ScrollBar1->value() != viewStart)
        ScrollBar1->setValue(viewStart); // draws through ScrollBar1Change
    else
        DrawCapture(Capture.ViewStart, Capture.ViewEnd);
}
