// SPDX-License-Identifier: GPL-3.0-or-later
// The capture as a CSV table: comment lines starting with ";", a header, and one line per sample
// with its time and the eight levels as 0/1.
#pragma once

#include "capture/CaptureState.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <cstdint>

namespace interchange {

inline constexpr QLatin1String CsvFileFilter("CSV-Tabelle (*.csv)");

// Times are counted in the unit of the rate's text: µs up to 500 µs ("Test" and no selection
// too), ms from 1 ms on.
struct CsvTimeUnit {
    QString name;     // "µs" or "ms"
    int unitsPerStep; // time from one sample to the next
};
CsvTimeUnit CsvTimeUnitFor(int rateIndex);

// UTF-8 text with "\n" line ends; the header's time column names the unit, e.g. "time (µs)".
QByteArray WriteCsv(const capture::SampleArray& samples, std::int32_t triggerPos, int rateIndex);

} // namespace interchange
