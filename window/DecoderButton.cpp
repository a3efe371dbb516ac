// SPDX-License-Identifier: GPL-3.0-or-later
// The "Dekoder" button.
#include "window/Unit1.h"

#include "window/DecoderWindow.h"

void TForm1::DekoderClick()
{
    // Made on first use, so that the decoder library starts only when it is needed.
    if (!Decoder)
        Decoder = new window::DecoderWindow(this, Capture, DigitalAreaLeft);
    Decoder->ShowInFront();
}
