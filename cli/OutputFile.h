// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a capture to a file whose extension names its format.
#pragma once

#include "capture/CaptureState.h"
#include "interchange/StoreFormat.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace cli {

using OutputFormat = interchange::StoreFormat;

// The format for a file name's extension (any case): .dat, .vcd, .sr or .csv; nothing for other
// names, a picture of the window (.png) among them.
std::optional<OutputFormat> OutputFormatFor(const QString& path);

struct CaptureData {
    capture::SampleArray Samples{};
    std::int32_t TriggerPos = 0;
    int RateIndex = 0; // -1 or above the list: no selection
};

// Stores the capture atomically; on failure, the line to print (the old file stays as it was).
std::optional<QString> WriteCaptureFile(const QString& path, OutputFormat format, const CaptureData& data);

} // namespace cli
