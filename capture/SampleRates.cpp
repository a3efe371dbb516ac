// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/SampleRates.h"

#include <array>
#include <numeric>

namespace capture {
namespace {

// Turns a rate index into its text, time per sample, whole-hertz clock and time unit, all from one
// table. Lookups check the index with RateSelection first, so one outside the list gives an empty
// text or 1 µs.
constexpr int MicrosPerSecond = 1'000'000;
constexpr int MicrosPerMilli = 1'000;

struct SampleRate {
    const char16_t* Text;
    int Micros;
};

// The position is the rate index. A missing entry would still compile with Micros 0, and
// WholeHertzClockFor would divide by zero.
constexpr std::array<SampleRate, SampleRateCount> Rates{{
    {u"1 µs", 1},
    {u"2 µs", 2},
    {u"5 µs", 5},
    {u"10 µs", 10},
    {u"20 µs", 20},
    {u"50 µs", 50},
    {u"100 µs", 100},
    {u"200 µs", 200},
    {u"500 µs", 500},
    {u"1 ms", 1000},
    {u"2 ms", 2000},
    {u"4 ms", 4000},
    {u"8 ms", 8000},
    {u"16 ms", 16000},
    {u"Test", 1},
}};

} // namespace

QStringList SampleRateTexts()
{
    QStringList texts;
    for (const SampleRate& rate : Rates)
        texts << QString::fromUtf16(rate.Text);
    return texts;
}

QString SampleRateText(int rateIndex)
{
    if (RateSelection(rateIndex) < 0)
        return {};
    return QString::fromUtf16(Rates[static_cast<std::size_t>(rateIndex)].Text);
}

int RateSelection(int rateIndex)
{
    return rateIndex >= 0 && rateIndex < SampleRateCount ? rateIndex : -1;
}

int MicrosPerSample(int rateIndex)
{
    if (RateSelection(rateIndex) < 0)
        return 1;
    return Rates[static_cast<std::size_t>(rateIndex)].Micros;
}

WholeHertzClock WholeHertzClockFor(int rateIndex)
{
    const int micros = MicrosPerSample(rateIndex);
    // The smallest repeat giving whole hertz: for 16000 the divisor is 8000, so repeat is 2 and
    // the clock 1000000 * 2 / 16000 = 125.
    const int repeat = micros / std::gcd(MicrosPerSecond, micros);
    return {std::int64_t(MicrosPerSecond) * repeat / micros, repeat};
}

SampleTimeUnit SampleTimeUnitFor(int rateIndex)
{
    const int micros = MicrosPerSample(rateIndex);
    // Exact only while entries from 1000 up are whole milliseconds; 1500 would be cut to 1.
    if (micros >= MicrosPerMilli)
        return {QStringLiteral("ms"), micros / MicrosPerMilli};
    return {QStringLiteral("µs"), micros};
}

} // namespace capture
