// SPDX-License-Identifier: GPL-3.0-or-later
// The sample-rate list: its texts, the time per sample used by the read-outs, and how that time
// is given in whole hertz and in a unit of its own.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace capture {

inline constexpr int SampleRateCount = 15;
inline constexpr int TestRateIndex = 14;

// List texts in order, index 0 ("1 µs") to 14 ("Test").
QStringList SampleRateTexts();

// The list text of one index; empty for no selection (-1) and any index outside the list.
QString SampleRateText(int rateIndex);

// The list selection for a rate index as stored or sent: one beyond the list selects none (-1).
int RateSelection(int rateIndex);

// Microseconds per sample for a list index; "Test", no selection (-1) and any
// index outside the list count 1.
int MicrosPerSample(int rateIndex);

// Other tools take a rate in whole hertz only: a rate that is no whole number of hertz is given
// as a multiple of it with every sample repeated (16 ms: 62.5 Hz becomes 125 Hz, each sample twice).
struct WholeHertzClock {
    std::int64_t hertz;
    int repeat; // each sample is given this often; positions are divided back by it
};
WholeHertzClock WholeHertzClockFor(int rateIndex);

// Times are counted in the unit of the rate's text: µs up to 500 µs ("Test" and no selection
// too), ms from 1 ms on.
struct SampleTimeUnit {
    QString name;       // "µs" or "ms"
    int unitsPerSample; // time from one sample to the next
};
SampleTimeUnit SampleTimeUnitFor(int rateIndex);

} // namespace capture
