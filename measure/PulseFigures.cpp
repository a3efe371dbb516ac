// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/PulseFigures.h"

#include "measure/ChannelTiming.h"
#include "measure/Edges.h"
#include "measure/TimeText.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace measure {
namespace {

// The timing of the channel between two of its edges, both counted.
ChannelTiming Between(std::span<const std::uint8_t> samples, int channel, int first, int last, int microsPerSample)
{
    return MeasureChannels(samples, first, last, microsPerSample)[std::size_t(channel)];
}

// TimeText takes only a value that is present, unlike the frequency and percent formatters, which
// have a form for a missing one.
QString TimeOrDash(const std::optional<Fraction>& micros)
{
    return micros ? TimeText(*micros) : QString(NoValue);
}

} // namespace

PulseFigures FiguresAt(std::span<const std::uint8_t> samples, int channel, int sample, int microsPerSample)
{
    PulseFigures figures;
    figures.High = (samples[std::size_t(sample)] >> channel) & 1;
    // The edges of the whole capture are needed, since the pulse or cycle around the sample may
    // reach far to either side.
    const std::vector<Edge> edges = EdgesOf(samples, 0, int(samples.size()) - 1, channel);
    // Finds the first edge strictly after the sample, so an edge on the sample itself counts as
    // the start of its level. With edges at 10, 14 and 20, sample 14 yields the edge at 20 and the
    // pulse from 14 to 20.
    const auto after =
        std::upper_bound(edges.begin(), edges.end(), sample, [](int s, const Edge& edge) { return s < edge.Sample; });
    if (after != edges.begin() && after != edges.end()) {
        const ChannelTiming pulse = Between(samples, channel, std::prev(after)->Sample, after->Sample, microsPerSample);
        // The range holds just the two edges that bound the pulse, so only the spread of the
        // sample's own level is filled, and its average is that single width.
        const std::optional<Spread>& width = figures.High ? pulse.High : pulse.Low;
        if (width)
            figures.WidthMicros = width->Average;
    }
    const auto rising = [](const Edge& edge) { return edge.Rising; };
    const auto nextRising = std::find_if(after, edges.end(), rising);
    // A reverse iterator made from after starts at the edge just before it, so this walks back
    // from the sample and can stop on a rising edge at the sample itself.
    const auto lastRising = std::find_if(std::make_reverse_iterator(after), edges.rend(), rising);
    if (nextRising != edges.end() && lastRising != edges.rend()) {
        // Running from one rising edge to the next gives exactly one period, so the averages
        // describe this cycle alone. If the edges at 10 and 20 rise and the one at 14 falls, the
        // period is 10 samples and the duty 40 %.
        const ChannelTiming cycle = Between(samples, channel, lastRising->Sample, nextRising->Sample, microsPerSample);
        if (cycle.Period)
            figures.PeriodMicros = cycle.Period->Average;
        figures.FrequencyHz = cycle.FrequencyHz;
        figures.DutyPercent = cycle.DutyPercent;
    }
    return figures;
}

QString FiguresText(int channel, const PulseFigures& figures)
{
    return QStringList{
        QStringLiteral("CH %1: %2").arg(channel).arg(figures.High ? QStringLiteral("High") : QStringLiteral("Low")),
        QStringLiteral("Pulsbreite: %1").arg(TimeOrDash(figures.WidthMicros)),
        QStringLiteral("Periode: %1").arg(TimeOrDash(figures.PeriodMicros)),
        QStringLiteral("Frequenz: %1").arg(FrequencyText(figures.FrequencyHz)),
        QStringLiteral("Tastgrad: %1").arg(PercentText(figures.DutyPercent)),
    }
        .join(QLatin1Char('\n'));
}

} // namespace measure
