// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of one channel at one sample, as the tooltip under the mouse gives them: the level,
// the pulse the sample lies in and the cycle around it.
#pragma once

#include "measure/Fraction.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace measure {

struct PulseFigures {
    bool High = false;
    // From the edge that began the level to the next edge; none where the capture begins or ends first.
    std::optional<Fraction> WidthMicros;
    // From the last rising edge at or before the sample to the next one, as the measurements count a
    // period; none where the capture begins or ends first.
    std::optional<Fraction> PeriodMicros;
    std::optional<Fraction> FrequencyHz;
    std::optional<Fraction> DutyPercent;
};

// sample must lie within the samples.
PulseFigures FiguresAt(std::span<const std::uint8_t> samples, int channel, int sample, int microsPerSample);

// "CH 1: High", then pulse width, period, frequency and duty, one a line, in the measurement
// table's number style and the dash where there is no value.
QString FiguresText(int channel, const PulseFigures& figures);

} // namespace measure
