// SPDX-License-Identifier: GPL-3.0-or-later
// The sampling file: its 2003 bytes (rate index, trigger position high byte first, samples), and
// reading it with the run time's error codes.
#pragma once

#include "capture/CaptureState.h"
#include "platform/IoError.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace capture {

inline constexpr int SamplingFileSize = 3 + SampleCount;
inline constexpr QLatin1String SamplingFileFilter("Sampling File (*.dat)");

using SamplingFileBytes = std::array<std::uint8_t, SamplingFileSize>;

struct SamplingRecord {
    std::uint8_t rateIndex = 0; // anything above the list's last index means no selection
    std::uint16_t triggerPos = 0;
    SampleArray samples{};

    friend bool operator==(const SamplingRecord&, const SamplingRecord&) = default;
};

// Only the low 8 bits of the rate index (no selection, -1, gives 255) and bits 0..15 of the
// trigger position are kept.
SamplingFileBytes EncodeSamplingFile(int rateIndex, std::int32_t triggerPos, const SampleArray& samples);
SamplingRecord DecodeSamplingFile(const SamplingFileBytes& bytes);
// The first 2003 of at least as many bytes.
SamplingRecord DecodeSamplingFile(const QByteArray& bytes);

// The bytes as the file's content.
QByteArray ToByteArray(const SamplingFileBytes& bytes);

struct SamplingFileRead {
    std::optional<platform::IoError> error; // set: nothing was taken from the file
    SamplingRecord record;
};

struct FileHead {
    std::optional<platform::IoError> error;
    QByteArray bytes; // fewer than asked for when the file is shorter
};

// Opens the file for reading only and reads at most maxBytes from its start. Only a regular file
// (or a link to one) is read; anything else is refused (access denied) unopened.
FileHead ReadFileHead(const QString& path, qsizetype maxBytes);

// Opens the file for reading only and reads its first 2003 bytes; more are never read. Only a
// regular file (or a link to one) is read; anything else is refused (access denied) unopened.
SamplingFileRead ReadSamplingFile(const QString& path);

} // namespace capture
