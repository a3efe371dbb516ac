// SPDX-License-Identifier: GPL-3.0-or-later
// Sampling-file bytes and real files for the store and load tests.
#pragma once

#include "capture/CaptureState.h"
#include "capture/SamplingFile.h"
#include "platform/IoError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace testsupport {

// The file layout written out byte by byte, independent of the encoder.
QByteArray Layout(std::uint8_t rate, std::uint8_t high, std::uint8_t low, const capture::SampleArray& samples);

bool WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);
// Every name in the folder, hidden ones too.
QStringList Entries(const QString& folder);

// What a store or a load came to, as a test compares it: the error box's text, "ok", or for a
// load "ok <rate> <trigger position>".
QString Outcome(const std::optional<platform::IoError>& error);
QString Outcome(const capture::SamplingFileRead& read);

} // namespace testsupport
