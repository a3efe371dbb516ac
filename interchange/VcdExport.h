// SPDX-License-Identifier: GPL-3.0-or-later
// The capture as a Value Change Dump: eight 1-bit wires CH0..CH7 with each sample at its real time.
#pragma once

#include "capture/CaptureState.h"

#include <QByteArray>
#include <QDateTime>
#include <QLatin1String>
#include <QString>

#include <cstdint>

namespace interchange {

inline constexpr QLatin1String VcdFileFilter("Value Change Dump (*.vcd)");

struct VcdTimescale {
    QString text;       // "1 us", "10 us", "100 us", "1 ms", ...
    int stepsPerSample; // timestamp step from one sample to the next
};

// The largest 1, 10 or 100 of a unit that divides the time per sample of the rate.
VcdTimescale VcdTimescaleFor(int rateIndex);

// Header with date, version, trigger position and rate; the first sample in $dumpvars, then only
// the wires that change, and a closing timestamp at the end of the last sample.
QByteArray WriteVcd(const capture::SampleArray& samples, std::int32_t triggerPos, int rateIndex, const QDateTime& date);

} // namespace interchange
