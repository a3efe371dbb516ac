// SPDX-License-Identifier: GPL-3.0-or-later
// The capture as a sigrok session (.sr): a zip archive of a version, an INI metadata file and the
// logic data, one byte per sample with bit k = channel k.
#pragma once

#include "capture/CaptureState.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <cstdint>

namespace interchange {

inline constexpr QLatin1String SigrokSessionFilter("sigrok-Sitzung (*.sr)");

// "1 MHz", "50 kHz", "125 Hz": the largest unit that divides the rate.
QString SessionRateText(std::int64_t hertz);

// The metadata entry: one device with eight named logic probes CH0..CH7 and no analog ones, at the
// rate in whole hertz. A comment line keeps the trigger and the rate's list text, which the format
// has no key for.
QByteArray SessionMetadata(int rateIndex, std::int32_t triggerPos);

// The whole archive, every sample repeated as the whole-hertz rate needs. Throws std::bad_alloc when the archive cannot
// be built in memory.
QByteArray WriteSigrokSession(const capture::SampleArray& samples, std::int32_t triggerPos, int rateIndex);

} // namespace interchange
