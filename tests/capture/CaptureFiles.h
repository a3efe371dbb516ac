// Captures, sampling-file bytes and real files for the store and load tests, and a window to try
// them on.
#pragma once

#include "capture/CaptureState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TForm1;

namespace testsupport {

// 2000 samples that differ from seed to seed.
capture::SampleArray Pattern(int seed);

// The file layout written out byte by byte, independent of the encoder.
QByteArray Layout(std::uint8_t rate, std::uint8_t high, std::uint8_t low, const capture::SampleArray& samples);

bool WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);
// Every name in the folder, hidden ones too.
QStringList Entries(const QString& folder);

// A shown window on a port that does not exist, so it comes up disconnected at once.
std::unique_ptr<TForm1> OpenWindow();

} // namespace testsupport
