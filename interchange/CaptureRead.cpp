// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/CaptureRead.h"

#include "capture/CaptureState.h"
#include "capture/SampleRates.h"
#include "interchange/ExportTexts.h"

#include <QRegularExpression>

#include <algorithm>

namespace interchange {

// Turns what the format readers found into either a capture or a reason for refusing it, worded in
// German or English. The rate lookups and the note parser undo texts that RateLabel and
// SessionComment write, so both sides must keep the same wording. CaptureOf comes last in a
// reader: it takes a rate and trigger already settled, and checks only the number of samples.
QString RefusalText(Refusal refusal)
{
    // Malformed breaks out to the closing return, which also gives a text to a value outside the
    // enumeration.
    switch (refusal) {
    case Refusal::Malformed: break;
    case Refusal::TooManyChannels: return QStringLiteral("mehr als %1 Kanäle").arg(capture::ChannelCount);
    case Refusal::TooManySamples: return QStringLiteral("mehr als %1 Abtastwerte").arg(capture::SampleCount);
    case Refusal::NoSamples: return QStringLiteral("keine Abtastwerte");
    case Refusal::RateNotInList: return QStringLiteral("Abtastrate nicht in der Liste");
    }
    return QStringLiteral("Inhalt fehlerhaft");
}

QString RefusalTextEnglish(Refusal refusal)
{
    switch (refusal) {
    case Refusal::Malformed: break;
    case Refusal::TooManyChannels: return QStringLiteral("more than %1 channels").arg(capture::ChannelCount);
    case Refusal::TooManySamples: return QStringLiteral("more than %1 samples").arg(capture::SampleCount);
    case Refusal::NoSamples: return QStringLiteral("no samples");
    case Refusal::RateNotInList: return QStringLiteral("sample rate not in the list");
    }
    return QStringLiteral("malformed content");
}

std::optional<int> RateIndexOfLabel(const QString& label)
{
    // The text for no selection is tested first because -1 is a valid result here; nullopt is left
    // to mean an unknown text.
    if (label == RateLabel(-1))
        return -1;
    const int index = static_cast<int>(capture::SampleRateTexts().indexOf(label));
    if (index < 0)
        return std::nullopt;
    return index;
}

std::optional<int> RateIndexOfMicros(std::int64_t micros)
{
    // The search ascends and stops at the first match, so of two entries with equal time per
    // sample the lower index wins.
    for (int index = 0; index < capture::SampleRateCount; ++index)
        if (capture::MicrosPerSample(index) == micros)
            return index;
    return std::nullopt;
}

std::variant<std::monostate, CaptureNote, Refusal> ReadCaptureNote(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^Trigger (-?\\d+), Abtastrate (.+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::monostate{};
    bool ok = false;
    // The pattern guarantees digits but not their range: a number too large for an int clears ok
    // and ends as Malformed.
    const int trigger = match.captured(1).toInt(&ok);
    const std::optional<int> rate = RateIndexOfLabel(match.captured(2));
    if (!ok || !rate)
        return Refusal::Malformed;
    return CaptureNote{trigger, *rate};
}

CaptureParse CaptureOf(const std::vector<std::uint8_t>& samples, int rateIndex, std::int32_t triggerPos)
{
    if (samples.empty())
        return Refusal::NoSamples;
    if (samples.size() > capture::SampleArray().size())
        return Refusal::TooManySamples;
    LoadedCapture record;
    record.rateIndex = rateIndex;
    record.triggerPos = triggerPos;
    std::copy(samples.begin(), samples.end(), record.samples.begin());
    // Two samples 3 and 5 leave index 2 onward at 5. back() relies on the empty check above, and
    // the copy relies on the size check.
    std::fill(record.samples.begin() + static_cast<std::ptrdiff_t>(samples.size()), record.samples.end(),
              samples.back());
    return record;
}

} // namespace interchange
