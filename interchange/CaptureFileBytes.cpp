// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/CaptureFileBytes.h"

#include "capture/SamplingFile.h"
#include "interchange/CsvExport.h"
#include "interchange/SigrokSession.h"
#include "interchange/VcdExport.h"

namespace interchange {

// Hands the samples, trigger position and rate index to the writer of the asked format and returns
// its bytes. Only the VCD writer takes the date; for the other formats it has no effect.
QByteArray CaptureFileBytes(StoreFormat format, const capture::SampleArray& samples, std::int32_t triggerPos,
                            int rateIndex, const QDateTime& date)
{
    switch (format) {
    case StoreFormat::Vcd: return WriteVcd(samples, triggerPos, rateIndex, date);
    case StoreFormat::SigrokSession: return WriteSigrokSession(samples, triggerPos, rateIndex);
    case StoreFormat::Csv: return WriteCsv(samples, triggerPos, rateIndex);
    // Both leave the switch for the sampling file encoding below, so Png gives those bytes and no
    // error.
    case StoreFormat::Png:
    case StoreFormat::SamplingFile: break;
    }
    return capture::ToByteArray(capture::EncodeSamplingFile(rateIndex, triggerPos, samples));
}

} // namespace interchange
