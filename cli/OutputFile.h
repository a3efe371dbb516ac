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

// Stores the capture atomically, or writes it to standard output for "-"; on failure, the line
// to print (the old file stays as it was).
std::optional<QString> WriteCaptureFile(const QString& path, OutputFormat format, const CaptureData& data);

// Whether a store to path can work, tried before a capture is asked for: its folder exists and
// takes a new file, and what lies at path is a regular file with write permission. The line to
// print when not. Standard output always can.
std::optional<QString> OutputProblem(const QString& path);

} // namespace cli
