// Drawing the view into both areas and refreshing the read-outs.
#include "window/Unit1.h"

#include "capture/ViewGeometry.h"
#include "display/Readouts.h"
#include "display/Waveform.h"
#include "platform/Canvas.h"
#include "platform/PaintBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

void TForm1::DrawCapture(int start, int end)
{
    const display::WaveformView view{Capture.Samples,
                                     start,
                                     end,
                                     capture::PixelsPerSample(ZoomX4->isChecked()),
                                     Capture.Marker1X,
                                     Capture.Marker2X,
                                     Capture.TriggerPos};

    platform::Canvas digital(PaintBox1->Picture());
    display::DrawDigitalTraces(digital, view);
    UpdateReadouts();
    display::DrawTriggerLine(digital, view);

    platform::Canvas analog(PaintBox2->Picture());
    display::DrawAnalogTrace(analog, view);

    // Both areas only show their pictures; asking PaintBox1 again from its own paint would loop.
    if (!PaintingDigitalArea)
        PaintBox1->update();
    PaintBox2->update();
    emit CaptureDrawn();
}

void TForm1::PaintBox1Paint()
{
    const QScopedValueRollback guard(PaintingDigitalArea, true);
    DrawCapture(Capture.ViewStart, Capture.ViewEnd);
}

void TForm1::UpdateReadouts()
{
    const display::ReadoutTexts texts =
        display::ComputeReadouts({Capture.Samples, SampleRate->currentIndex(), ZoomX4->isChecked(), Capture.Marker1X,
                                  Capture.Marker2X, Capture.ViewStart, Capture.TriggerPos});
    C1Time->setText(texts.c1Time);
    C2Time->setText(texts.c2Time);
    DeltaTime->setText(texts.deltaTime);
    TPos->setText(texts.tPos);
    C1Byte->setText(texts.c1Byte);
    C2Byte->setText(texts.c2Byte);
    C1Chr->setText(texts.c1Chr);
    C2Chr->setText(texts.c2Chr);
    if (texts.freq)
        Freq->setText(*texts.freq);
}

int TForm1::SampleAtX(int x) const
{
    return display::SampleAtX(Capture.Samples, Capture.ViewStart, ZoomX4->isChecked(), x);
}

QString TForm1::SampleBitsAtX(int x) const
{
    return display::SampleBits(display::SampleAtX(Capture.Samples, Capture.ViewStart, ZoomX4->isChecked(), x));
}
