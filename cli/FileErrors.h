// SPDX-License-Identifier: GPL-3.0-or-later
// A failed file operation as one English line.
#pragma once

#include "interchange/CaptureLoad.h"
#include "platform/IoError.h"

#include <QString>

#include <optional>

namespace cli {

// "cannot read 'x.dat': file too short"
QString FileErrorLine(const QString& verb, const QString& path, const platform::IoError& error);

// The line for a capture that did not load, or nothing when it did:
// "cannot read 'x.vcd': VCD file holds no capture: more than 8 channels"
std::optional<QString> LoadFailureLine(const QString& path, const interchange::CaptureLoad& load);

} // namespace cli
