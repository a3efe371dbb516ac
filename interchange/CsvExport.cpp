// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/CsvExport.h"

#include "capture/SampleRates.h"
#include "interchange/ExportTexts.h"
#include "platform/Version.h"

namespace interchange {

// Builds the whole table in memory: the comment lines, then the header, then one row per sample.
// The order matters for reading back, since ReadCsv takes ";" lines only before the header and
// finds rate and trigger there by their exact prefixes.
QByteArray WriteCsv(const capture::SampleArray& samples, std::int32_t triggerPos, int rateIndex)
{
    const capture::SampleTimeUnit unit = capture::SampleTimeUnitFor(rateIndex);
    QByteArray out;
    // A row needs 17 bytes for eight comma-and-digit pairs and the line end, which leaves 7 for
    // the time.
    out.reserve(static_cast<qsizetype>(samples.size()) * 24 + 256);
    out += QByteArray("; ") + platform::ProgramVersion + '\n';
    out += "; Abtastrate " + RateLabel(rateIndex).toUtf8() + '\n';
    out += "; Trigger " + QByteArray::number(triggerPos) + '\n';
    out += "time (" + unit.name.toUtf8() + ")";
    for (int channel = 0; channel < capture::ChannelCount; ++channel)
        out += ",CH" + QByteArray::number(channel);
    out += '\n';

    for (std::size_t i = 0; i < samples.size(); ++i) {
        out += QByteArray::number(static_cast<qint64>(i) * unit.unitsPerSample);
        for (int channel = 0; channel < capture::ChannelCount; ++channel) {
            out += ',';
            // Bit k goes to column CHk, so a sample of 5 is written as 1,0,1,0,0,0,0,0.
            out += ((samples[i] >> channel) & 1) ? '1' : '0';
        }
        out += '\n';
    }
    return out;
}

} // namespace interchange
