// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecodeResult.h"

#include <QLocale>

namespace decode {

// Puts the reason a run ended early into words and adds them to the result as one more error.
// StopLine forms the line, with the bound's value where one was hit, and WithStopLine appends it
// under the stack in stopStack.
QString StopLine(Stop stop, const DecodeBounds& bounds)
{
    switch (stop) {
    case Stop::None: return {};
    case Stop::TimeBound:
        return QStringLiteral("Abgebrochen: länger als %1 s")
            .arg(QLocale(QLocale::German).toString(bounds.milliseconds / 1000.0));
    // Shifting by 20 gives whole units of 1024 * 1024 bytes: 512LL << 20 shows as 512.
    case Stop::MemoryBound: return QStringLiteral("Abgebrochen: mehr als %1 MB Speicher").arg(bounds.memoryBytes >> 20);
    case Stop::AnnotationBound: return QStringLiteral("Abgebrochen: mehr als %1 Annotationen").arg(bounds.annotations);
    case Stop::ProcessDied: return QStringLiteral("Dekoder beendet sich unerwartet – neu gestartet");
    }
    return {};
}

DecodeResult WithStopLine(DecodeResult result, const DecodeConfig& config, const DecodeBounds& bounds)
{
    if (result.stop == Stop::None)
        return result;
    // A negative stopStack becomes a huge index and fails the size check, leaving decoder empty.
    const auto stack = std::size_t(result.stopStack);
    const QString decoder =
        stack < config.size() && !config[stack].layers.empty() ? config[stack].layers.front().id : QString();
    result.errors.push_back({result.stopStack, 0, decoder, StopLine(result.stop, bounds)});
    return result;
}

} // namespace decode
