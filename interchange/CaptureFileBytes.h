// SPDX-License-Identifier: GPL-3.0-or-later
// A capture as the content of a file in each of the formats made from its samples alone.
#pragma once

#include "capture/CaptureState.h"
#include "interchange/StoreFormat.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>

namespace interchange {

// For every format but Png, which is a picture of the window and no function of the samples.
QByteArray CaptureFileBytes(StoreFormat format, const capture::SampleArray& samples, std::int32_t triggerPos,
                            int rateIndex, const QDateTime& date);

} // namespace interchange
