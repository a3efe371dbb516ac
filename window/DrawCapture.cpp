// SPDX-License-Identifier: GPL-3.0-or-later
// Showing the capture: the controls that show its facts, the view drawn into both areas, the
// read-outs.
#include "window/Unit1.h"

#include "display/Readouts.h"
#include "display/ViewGeometry.h"
#include "display/ViewRenderer.h"
#include "window/PaintBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// A field repaints on every setText, even with the same text; most read-outs stay as they are.
void SetTextIfChanged(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

void TForm1::ShowCapture(capture::ShownCapture::Changes what)
{
    using Change = capture::ShownCapture::Change;
    // A control set to what it already shows emits nothing; one that does change runs its
    // handler, which finds the capture already as the control shows it.
    if (what & Change::Rate)
        SampleRate->setCurrentIndex(Capture.RateIndex());
    if (what & Change::Zoom) {
        ZoomX4->setChecked(Capture.Zoom());
        ScrollBar1->setMaximum(capture::ScrollMaximum(Capture.Zoom()));
    }
    if (what & Change::Samples)
        LastEdgeStep = {}; // its edge may be gone
    if (what & Change::View) {
        ScrollBar1->setValue(Capture.ViewStart());
        SRStart->setText(QString::number(Capture.ViewStart()));
        SREnd->setText(QString::number(Capture.ViewEnd()));
    }
    DrawCapture(Capture.ViewStart(), Capture.ViewEnd());
}

void TForm1::DrawCapture(int start, int end)
{
    const display::WaveformView view{Capture.Samples(),
                                     start,
                                     end,
                                     display::PixelsPerSample(Capture.Zoom()),
                                     Capture.Marker1X(),
                                     Capture.Marker2X(),
                                     Capture.TriggerPos(),
                                     Comparison.Marks()};
    Renderer.Render(PaintBox1->Ring(), PaintBox2->Ring(), view, [this] { UpdateReadouts(); });
    // The areas keep their pictures; their paints only show them.
    PaintBox1->ShowChanges();
    PaintBox2->ShowChanges();
}

void TForm1::UpdateReadouts()
{
    const display::ReadoutTexts texts =
        display::ComputeReadouts({Capture.Samples(), Capture.RateIndex(), Capture.Zoom(), Capture.Marker1X(),
                                  Capture.Marker2X(), Capture.ViewStart(), Capture.TriggerPos()});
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
    return display::SampleAtX(Capture.Samples(), Capture.ViewStart(), Capture.Zoom(), x);
}

QString TForm1::SampleBitsAtX(int x) const
{
    return display::SampleBits(display::SampleAtX(Capture.Samples(), Capture.ViewStart(), Capture.Zoom(), x));
}
