// SPDX-License-Identifier: GPL-3.0-or-later
// How the simulated device behaves: what it samples, how fast it answers, and the faults it
// plays for tests and for trying the program's error paths.
#pragma once

#include "capture/CaptureState.h"
#include "sim/Patterns.h"

#include <cstdint>
#include <optional>

namespace sim {

enum class Pacing {
    Fast,  // every byte as soon as the line takes it
    Line,  // at the baud rate and frame the line is set to (what the program asked for)
    Fixed, // at BaudRate with 10 bits per byte
};

struct DeviceOptions {
    Pattern Source = Pattern::ByRate;
    std::optional<capture::SampleArray> Samples; // replaces the pattern
    std::optional<std::uint16_t> TriggerWord;    // replaces the trigger rule's word

    Pacing Pace = Pacing::Fast;
    int BaudRate = 19200; // for Pacing::Fixed

    bool Silent = false;            // takes requests, never answers
    int DelayMs = 0;                // waits this long before each answer
    std::optional<int> StopAfter;   // sends only the first N bytes of each answer
    int ExtraBytes = 0;             // sends K bytes 0x55 after each answer
    std::optional<int> VanishAfter; // closes the line after N bytes of the next answer
    bool Vary = false;              // each answer differs from the last: see VariedAnswer

    // A lone byte with this much silence after it is dropped, so the next request starts fresh.
    int StrayGapMs = 100;
};

inline constexpr char ExtraByte = 0x55;

} // namespace sim
