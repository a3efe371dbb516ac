// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the view into both areas and refreshing the read-outs.
#include "window/Unit1.h"

#include "capture/ViewGeometry.h"
#include "display/Readouts.h"
#include "display/ViewRenderer.h"
#include "platform/PaintBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// A field repaints on every setText, even with the same text; most read-outs stay as they are.
void SetTextIfChanged(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

void TForm1::DrawCapture(int start, int end)
{
    const display::WaveformView view{Capture.Samples,
                                     start,
                                     end,
                                     capture::PixelsPerSample(ZoomX4->isChecked()),
                                     Capture.Marker1X,
                                     Capture.Marker2X,
                                     Capture.TriggerPos};
    Renderer.Render(PaintBox1->Ring(), PaintBox2->Ring(), view, [this] { UpdateReadouts(); });
    // The areas keep their pictures; their paints only show them.
    PaintBox1->ShowChanges();
    PaintBox2->ShowChanges();
    emit CaptureDrawn();
}

void TForm1::UpdateReadouts()
{
    const display::ReadoutTexts texts =
        display::ComputeReadouts({Capture.Samples, SampleRate->currentIndex(), ZoomX4->isChecked(), Capture.Marker1X,
                                  Capture.Marker2X, Capture.ViewStart, Capture.TriggerPos});
    SetTextIfChanged(C1Time, texts.c1Time);
    SetTextIfChanged(C2Time, texts.c2Time);
    SetTextIfChanged(DeltaTime, texts.deltaTime);
    SetTextIfChanged(TPos, texts.tPos);
    SetTextIfChanged(C1Byte, texts.c1Byte);
    SetTextIfChanged(C2Byte, texts.c2Byte);
    SetTextIfChanged(C1Chr, texts.c1Chr);
    SetTextIfChanged(C2Chr, texts.c2Chr);
    if (texts.freq)
        SetTextIfChanged(Freq, *texts.freq);
}

int TForm1::SampleAtX(int x) const
{
    return display::SampleAtX(Capture.Samples, Capture.ViewStart, ZoomX4->isChecked(), x);
}

QString TForm1::SampleBitsAtX(int x) const
{
    return display::SampleBits(display::SampleAtX(Capture.Samples, Capture.ViewStart, ZoomX4->isChecked(), x));
}
