// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/ChannelTiming.h"

#include "measure/Edges.h"

#include <algorithm>

namespace measure {
namespace {

// Collects lengths in samples; turned into microseconds once all are in.
class LengthTally {
public:
    void Add(int samples)
    {
        // The count is tested first because min_ starts at 0, and no positive length would ever
        // fall below that.
        if (count_ == 0 || samples < min_)
            min_ = samples;
        max_ = std::max(max_, samples);
        sum_ += samples;
        ++count_;
    }
    std::optional<Spread> InMicros(int microsPerSample) const
    {
        if (count_ == 0)
            return std::nullopt;
        const std::int64_t u = microsPerSample;
        // The average stays an unrounded quotient of sum and count: lengths 3 and 4 at 10 µs per
        // sample give 70/2. Working with the 64-bit u keeps the products from being computed in
        // int.
        return Spread{count_, {min_ * u}, {sum_ * u, count_}, {max_ * u}};
    }

private:
    int count_ = 0;
    int min_ = 0;
    int max_ = 0;
    std::int64_t sum_ = 0;
};

ChannelTiming TimingOf(const std::vector<Edge>& edges, int microsPerSample)
{
    ChannelTiming timing;
    LengthTally periods, highs, lows;
    int firstRising = -1;
    int lastRising = -1;
    int highSinceLastRising = 0; // the high pulse of the period still open
    std::int64_t highInPeriods = 0;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const Edge& edge = edges[k];
        // The first edge has no counted edge before it, so the level leading up to it is not a
        // whole pulse and is left out. Edges alternate in direction, so a rising edge ends a low
        // pulse and a falling edge ends a high one.
        if (k > 0) {
            const int width = edge.Sample - edges[k - 1].Sample;
            if (edge.Rising) {
                lows.Add(width);
            } else {
                highs.Add(width);
                highSinceLastRising = width;
            }
        }
        if (!edge.Rising) {
            ++timing.FallingEdges;
            continue;
        }
        ++timing.RisingEdges;
        if (lastRising < 0) {
            firstRising = edge.Sample;
        } else {
            periods.Add(edge.Sample - lastRising);
            // High time enters the duty sum only once a rising edge closes its period. Rising
            // edges at 10, 20 and 30 with falling edges at 14, 23 and 35 add 4 and 3; the last
            // high pulse of 5 counts in highs but not here.
            highInPeriods += highSinceLastRising;
        }
        lastRising = edge.Sample;
        highSinceLastRising = 0;
    }
    timing.Period = periods.InMicros(microsPerSample);
    if (timing.Period) {
        const Fraction& average = timing.Period->Average;
        // The reciprocal of the average period, scaled from microseconds to seconds. Two periods
        // totalling 100 µs have the average 100/2 and give 2,000,000/100, which is 20 kHz.
        timing.FrequencyHz = Fraction{1'000'000 * average.Denominator, average.Numerator};
        // The whole periods join without gaps, so their total length is the distance from first to
        // last rising edge: 7 high samples out of 20 give 700/20, or 35 %.
        timing.DutyPercent = Fraction{100 * highInPeriods, lastRising - firstRising};
    }
    timing.High = highs.InMicros(microsPerSample);
    timing.Low = lows.InMicros(microsPerSample);
    return timing;
}

} // namespace

ChannelTimings MeasureChannels(std::span<const std::uint8_t> samples, int first, int last, int microsPerSample)
{
    const int size = int(samples.size());
    first = std::max(first, 0);
    // EdgesOf indexes without checking, so both ends are clamped here. With no samples last
    // becomes -1, and each channel gets zero counts and no values.
    last = std::min(last, size - 1);
    ChannelTimings timings;
    for (int channel = 0; channel < capture::ChannelCount; ++channel)
        timings[std::size_t(channel)] = TimingOf(EdgesOf(samples, first, last, channel), microsPerSample);
    return timings;
}

} // namespace measure
