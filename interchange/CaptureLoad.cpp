// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/CaptureLoad.h"

#include "interchange/CsvReader.h"
#include "interchange/SigrokSessionReader.h"
#include "interchange/VcdReader.h"

namespace interchange {
namespace {

// Our largest export of 2000 samples is well under 100 KB.
constexpr qsizetype MaxExportBytes = 4 * 1024 * 1024;

// RecognisedFormat yields only the three formats read here, so Malformed is the answer for a
// format that has no text or zip reader.
CaptureParse Parse(StoreFormat format, const QByteArray& content)
{
    switch (format) {
    case StoreFormat::Vcd: return ReadVcd(content);
    case StoreFormat::Csv: return ReadCsv(content);
    case StoreFormat::SigrokSession: return ReadSigrokSession(content);
    case StoreFormat::SamplingFile:
    case StoreFormat::Png: break;
    }
    return Refusal::Malformed;
}

QString FormatName(StoreFormat format)
{
    switch (format) {
    case StoreFormat::Vcd: return QStringLiteral("VCD");
    case StoreFormat::Csv: return QStringLiteral("CSV");
    case StoreFormat::SigrokSession: return QStringLiteral("sigrok");
    case StoreFormat::SamplingFile:
    case StoreFormat::Png: break;
    }
    return {};
}

// Filled by position: samples, trigger position, rate index.
LoadedCapture FromSamplingFile(const capture::SamplingRecord& record)
{
    return {record.samples, record.triggerPos, record.rateIndex};
}

} // namespace

// The first match wins. No match is not yet a failure: the sampling file has no test here, so
// LoadCaptureFile takes unmatched content for one if it is long enough.
std::optional<StoreFormat> RecognisedFormat(const QByteArray& content)
{
    if (LooksLikeVcd(content))
        return StoreFormat::Vcd;
    if (LooksLikeCsv(content))
        return StoreFormat::Csv;
    if (IsSigrokSession(content))
        return StoreFormat::SigrokSession;
    return std::nullopt;
}

// Reads a short head first, recognises the format from it and reads more only where the format
// needs it. Each path fills just one of error, refused and record.
CaptureLoad LoadCaptureFile(const QString& path)
{
    CaptureLoad load;
    // A zip keeps its directory at the end, so a small one is judged whole.
    capture::FileHead head = capture::ReadFileHead(path, capture::SamplingFileSize);
    // A head shorter than SamplingFileSize already is the whole file; only a full one may have
    // been cut off and needs the second read.
    if (!head.error && head.bytes.startsWith("PK\x03\x04") && head.bytes.size() == capture::SamplingFileSize)
        head = capture::ReadFileHead(path, MaxExportBytes);
    // Covers both reads above, as the second replaces the result of the first.
    if (head.error) {
        load.error = head.error;
        return load;
    }
    const std::optional<StoreFormat> format = RecognisedFormat(head.bytes);
    if (!format) {
        // Content of no known format must be a sampling file, and one with too few bytes is
        // reported as read past its end.
        if (head.bytes.size() < capture::SamplingFileSize)
            load.error = platform::IoError{platform::IoReadPastEnd};
        else
            load.record = FromSamplingFile(capture::DecodeSamplingFile(head.bytes));
        return load;
    }

    // A full head may be only the start of a text export. Sigrok sessions were already read again
    // above. The extra byte shows a file over the limit: 4194304 bytes are parsed, 4194305 are
    // refused.
    if (head.bytes.size() == capture::SamplingFileSize && *format != StoreFormat::SigrokSession)
        head = capture::ReadFileHead(path, MaxExportBytes + 1);
    // The file is opened anew, so this read can fail even though the first one worked.
    if (head.error) {
        load.error = head.error;
        return load;
    }
    const CaptureParse parse =
        head.bytes.size() > MaxExportBytes ? CaptureParse(Refusal::TooManySamples) : Parse(*format, head.bytes);
    if (const auto* refusal = std::get_if<Refusal>(&parse))
        load.refused = LoadRefusal{*format, *refusal};
    else
        load.record = std::get<LoadedCapture>(parse);
    return load;
}

QString LoadRefusalText(const LoadRefusal& refusal)
{
    // Both texts go in with one arg call, so a percent sign in the first cannot be taken for the
    // place of the second.
    return QStringLiteral("Die %1-Datei lässt sich nicht laden: %2.")
        .arg(FormatName(refusal.format), RefusalText(refusal.reason));
}

QString LoadRefusalTextEnglish(const LoadRefusal& refusal)
{
    return QStringLiteral("%1 file holds no capture: %2")
        .arg(FormatName(refusal.format), RefusalTextEnglish(refusal.reason));
}

} // namespace interchange
