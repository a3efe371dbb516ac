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

// UTF-8 text with "\n" line ends; times are in the rate's unit, which the header's time column
// names, e.g. "time (µs)".
QByteArray WriteCsv(const capture::SampleArray& samples, std::int32_t triggerPos, int rateIndex);

} // namespace interchange
