// SPDX-License-Identifier: GPL-3.0-or-later
// The figures under the mouse in the digital area: the level, pulse and cycle of the trace there.
#include "window/Unit1.h"

#include "capture/SampleRates.h"
#include "display/ViewGeometry.h"
#include "display/Waveform.h"
#include "measure/PulseFigures.h"

QString TForm1::TraceFigures(QPoint pos) const
{
    const std::optional<int> channel = display::ChannelAtRow(pos.y());
    if (!channel || pos.x() < 0 || pos.x() >= display::DrawWidth)
        return {};
    const int sample = display::SampleAtColumn(Capture.ViewStart(), display::PixelsPerSample(Capture.Zoom()), pos.x());
    if (sample < 0 || sample >= capture::SampleCount)
        return {};
    return measure::FiguresText(*channel, measure::FiguresAt(Capture.Samples(), *channel, sample,
                                                             capture::MicrosPerSample(Capture.RateIndex())));
}
