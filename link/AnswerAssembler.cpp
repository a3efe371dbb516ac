// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/AnswerAssembler.h"

namespace devlink {

qsizetype AnswerAssembler::Feed(QByteArrayView bytes)
{
    qsizetype used = 0;
    // Stops at the end of the answer, so the count returned is what AcquisitionRun may skip on the
    // port.
    while (used < bytes.size() && !Complete())
        Take(static_cast<std::uint8_t>(bytes[used++]));
    return used;
}

void AnswerAssembler::ReadAttemptRanOut()
{
    if (AwaitingFirstByte())
        return;
    // Running out at position 500 marks the other 1502 of 2002 as missing.
    while (!Complete()) {
        Take(-1);
        ++missing_;
    }
}

void AnswerAssembler::Take(int value)
{
    // Has no bounds check; both callers test Complete() before each call.
    bytes_[static_cast<std::size_t>(next_++)] = value;
}

std::int32_t AnswerAssembler::TriggerPos() const
{
    // Bytes 44 and 1 make the word 300, which is position 44.
    return TriggerPosOfWord(bytes_[0] + 256 * bytes_[1]);
}

capture::SampleArray AnswerAssembler::Samples() const
{
    capture::SampleArray samples{};
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(i + 2)] & 0xFF);
    return samples;
}

} // namespace devlink
