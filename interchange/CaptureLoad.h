// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a capture from a file of any format we write, recognised by its content: a sigrok
// session, a Value Change Dump, our CSV table, and otherwise the sampling file.
#pragma once

#include "capture/SamplingFile.h"
#include "interchange/CaptureRead.h"
#include "interchange/StoreFormat.h"

#include <QString>

#include <optional>

namespace interchange {

struct LoadRefusal {
    StoreFormat format;
    Refusal reason;
};

struct CaptureLoad {
    std::optional<platform::IoError> error; // the file could not be read
    std::optional<LoadRefusal> refused;     // it was read, but holds no capture we can show
    LoadedCapture record;                   // only when neither is set
};

// The format the content is in, judged from its first bytes (and, for a zip, its entries).
std::optional<StoreFormat> RecognisedFormat(const QByteArray& content);

// A sampling file is read as ever: its first 2003 bytes, never more. A file of another format is
// read whole up to a bound far above any capture of 2000 samples.
CaptureLoad LoadCaptureFile(const QString& path);

// "Die VCD-Datei lässt sich nicht laden: mehr als 8 Kanäle."
QString LoadRefusalText(const LoadRefusal& refusal);
// "VCD file holds no capture: more than 8 channels"
QString LoadRefusalTextEnglish(const LoadRefusal& refusal);

} // namespace interchange
