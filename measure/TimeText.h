// SPDX-License-Identifier: GPL-3.0-or-later
// Times, frequencies and shares as the measurement table writes them: a decimal comma, at most
// three decimals, the unit that keeps the number below 1000. Values are exact fractions, rounded
// once, an exact half away from zero.
#pragma once

#include "measure/Fraction.h"

#include <QString>

#include <optional>

namespace measure {

// Shown where too few edges give no value.
inline constexpr QChar NoValue{0x2014};

// "12,5 µs", "1,999 ms", "31,984 s"; a negative time starts with "−".
QString TimeText(Fraction micros);
// "31,25 Hz", "100 kHz", "1,5 MHz".
QString FrequencyText(Fraction hertz);
// "50 %", "33,3 %": one decimal at most.
QString PercentText(Fraction percent);

// The same, or the dash when there is no value.
QString FrequencyText(std::optional<Fraction> hertz);
QString PercentText(std::optional<Fraction> percent);

} // namespace measure
