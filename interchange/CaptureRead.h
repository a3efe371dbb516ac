// SPDX-License-Identifier: GPL-3.0-or-later
// What the readers of our export formats give back: a capture as the sampling file holds it, or
// the reason the content cannot be one.
#pragma once

#include "capture/CaptureState.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace interchange {

// A file that names no trigger gets one outside the capture, so no trigger line is drawn.
inline constexpr std::int32_t NoTrigger = -1;

struct LoadedCapture {
    capture::SampleArray samples{};
    std::int32_t triggerPos = NoTrigger;
    int rateIndex = -1; // -1 or above the list: no selection

    friend bool operator==(const LoadedCapture&, const LoadedCapture&) = default;
};

enum class Refusal { Malformed, TooManyChannels, TooManySamples, NoSamples, RateNotInList };

using CaptureParse = std::variant<LoadedCapture, Refusal>;

// "zu viele Kanäle (höchstens 8)" and the like, for the window.
QString RefusalText(Refusal refusal);
// The same in English, for the command line.
QString RefusalTextEnglish(Refusal refusal);

// The list index of a rate text as the exports write it ("1 µs" … "Test", "keine" for none).
std::optional<int> RateIndexOfLabel(const QString& label);

// The first list index whose time per sample is micros ("1 µs" rather than "Test").
std::optional<int> RateIndexOfMicros(std::int64_t micros);

// "Trigger 25, Abtastrate 10 µs" read back: the trigger and the rate's list index.
struct CaptureNote {
    std::int32_t triggerPos;
    int rateIndex;
};
// Nothing for any other text; a refusal for our note with a rate or trigger out of bounds.
std::variant<std::monostate, CaptureNote, Refusal> ReadCaptureNote(const QString& text);

// The samples read, at most 2000 and at least one, as a capture: a shorter one keeps its last
// levels to the end, as a trace holds its value after its last change.
CaptureParse CaptureOf(const std::vector<std::uint8_t>& samples, int rateIndex, std::int32_t triggerPos);

} // namespace interchange
