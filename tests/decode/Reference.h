// SPDX-License-Identifier: GPL-3.0-or-later
// The same decode done by sigrok-cli on our VCD export of a capture, for comparison.
#pragma once

#include "capture/CaptureState.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace testdecode {

struct ReferenceAnnotation {
    std::int64_t start = 0;
    std::int64_t end = 0;
    QString text; // the first (longest) text sigrok-cli prints

    friend bool operator==(const ReferenceAnnotation&, const ReferenceAnnotation&) = default;
};

// Where sigrok-cli is, or empty.
QString ReferenceProgram();

// Runs sigrok-cli -i <our VCD> -P <decoder> -A <annotations> --protocol-decoder-samplenum, with
// -I vcd:downsample=N when given; nothing when it fails.
std::optional<std::vector<ReferenceAnnotation>> ReferenceDecode(const capture::SampleArray& samples, int rateIndex,
                                                                const QString& decoder, const QString& annotations,
                                                                int downsample = 0);

} // namespace testdecode
