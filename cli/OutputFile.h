// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a capture to a file whose extension names its format.
#pragma once

#include "capture/CaptureState.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace cli {

enum class OutputFormat { SamplingFile, Vcd };

// The format for a file name's extension (any case), or nothing when no format has it.
std::optional<OutputFormat> OutputFormatFor(const QString& path);

struct CaptureData {
    capture::SampleArray Samples{};
    std::int32_t TriggerPos = 0;
    int RateIndex = 0; // -1 or above the list: no selection
};

// Stores the capture atomically; on failure, the line to print (the old file stays as it was).
std::optional<QString> WriteCaptureFile(const QString& path, OutputFormat format, const CaptureData& data);

} // namespace cli
