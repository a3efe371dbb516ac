// SPDX-License-Identifier: GPL-3.0-or-later
// Gathers the device's answer to one request: the trigger word, then the 2000 samples.
#pragma once

#include "capture/CaptureState.h"
#include "link/DeviceAnswer.h"

#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace devlink {

// The first byte is awaited without limit; every later byte gets one read attempt. Once an attempt
// runs out the answer is over: that byte and every one after it count as missing (-1), a sample
// 255, a trigger word high byte that makes TriggerPos L - 512. A byte coming after such a gap
// could not be placed, so it is not taken.
class AnswerAssembler {
public:
    // Takes bytes as they arrive and returns how many of them belong to the answer; the rest
    // came after it.
    qsizetype Feed(QByteArrayView bytes);

    // The read attempt for the next byte ran out: the rest of the answer is missing. Ignored while
    // the first byte is awaited.
    void ReadAttemptRanOut();

    bool AwaitingFirstByte() const { return next_ == 0; }
    bool Complete() const { return next_ == AnswerLength; }
    int Position() const { return next_; }
    int MissingBytes() const { return missing_; }

    // Only meaningful once Complete().
    std::int32_t TriggerPos() const;
    capture::SampleArray Samples() const;

private:
    void Take(int value);

    std::array<int, AnswerLength> bytes_{};
    int next_ = 0;
    int missing_ = 0;
};

} // namespace devlink
