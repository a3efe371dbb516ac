// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated device's answer to one request: its trigger rule over the input signals, and the
// answer's bytes in wire order.
#pragma once

#include "capture/CaptureState.h"
#include "link/DeviceAnswer.h"
#include "sim/Patterns.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

namespace sim {

// The capture keeps this many samples from before the trigger, when the signal has them.
inline constexpr int PreTriggerSamples = 256;
// The trigger is looked for in this many samples of the signal; then the device gives up.
inline constexpr std::int64_t TriggerSearchSamples = 65536;
// Sent when the mask never matched: TriggerPos -256, outside the capture.
inline constexpr std::uint16_t NoTriggerWord = 0;

struct Answer {
    std::uint16_t TriggerWord = NoTriggerWord; // devlink::TriggerWordFor the trigger's index in Samples
    capture::SampleArray Samples{};

    // L, H, then the samples from index 0.
    QByteArray Bytes() const;
};

using SampleSource = std::function<std::uint8_t(std::int64_t)>;

// The trigger is the first sample n < length whose masked bits are all 1 (mask 0: sample 0).
// The capture starts PreTriggerSamples before it, or at sample 0 when the signal is younger.
// A mask that never matches gives the capture from sample 0 and NoTriggerWord.
Answer TriggeredCapture(const SampleSource& source, std::int64_t length, std::uint8_t mask);

// For samples fixed beforehand: the same rule over the 2000 samples alone, which stay as given.
Answer TriggeredCapture(const capture::SampleArray& samples, std::uint8_t mask);

SampleSource SourceFor(Pattern pattern, std::uint8_t rateIndex);

// With Vary, answer number k (0 for the first) reads the signal from sample k on, so with mask 0
// each capture is the last one moved by one sample; every tenth (k = 9, 19, ...) also has CH 2
// inverted at capture sample VaryGlitchSample. Fixed samples are rotated by k instead.
inline constexpr int VaryGlitchChannel = 2;
inline constexpr int VaryGlitchSample = 1000;
inline constexpr int VaryGlitchEvery = 10;
Answer VariedAnswer(const SampleSource& source, std::uint8_t mask, int number);
Answer VariedAnswer(const capture::SampleArray& samples, std::uint8_t mask, int number);

// What the device sends for a request: the counter for "Test" (14), the demo mix otherwise.
Answer MakeAnswer(std::uint8_t rateIndex, std::uint8_t mask);

} // namespace sim
