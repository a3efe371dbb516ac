// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/Answer.h"

#include "capture/SampleRates.h"

#include <algorithm>

namespace sim {

// Turns a signal, or samples fixed beforehand, into the capture and trigger word that go out as
// one answer. MakeAnswer and both VariedAnswer overloads end in a TriggeredCapture, which finds
// the first match and stores its index within the capture as a word. Bytes then lays the result
// out for the line. No state is kept between calls, so what changes from answer to answer comes
// only from the number passed in.
QByteArray Answer::Bytes() const
{
    QByteArray bytes;
    bytes.reserve(devlink::AnswerLength);
    bytes.append(static_cast<char>(TriggerWord & 0xFF));
    bytes.append(static_cast<char>(TriggerWord >> 8));
    bytes.append(reinterpret_cast<const char*>(Samples.data()), qsizetype(Samples.size()));
    return bytes;
}

Answer TriggeredCapture(const SampleSource& source, std::int64_t length, std::uint8_t mask)
{
    std::int64_t trigger = -1;
    for (std::int64_t n = 0; n < length; ++n) {
        if ((source(n) & mask) == mask) {
            trigger = n;
            break;
        }
    }

    Answer answer;
    // A trigger at 300 gives start 44 and index 256; one at 100 gives start 0 and index 100.
    const std::int64_t start = trigger < 0 ? 0 : std::max<std::int64_t>(0, trigger - PreTriggerSamples);
    if (trigger >= 0)
        answer.TriggerWord = devlink::TriggerWordFor(static_cast<int>(trigger - start));
    // This can read past length: a trigger at 65535 starts the capture at 65279 and reads up to
    // 67278, so a source must serve those indexes too.
    for (int i = 0; i < capture::SampleCount; ++i)
        answer.Samples[i] = source(start + i);
    return answer;
}

Answer TriggeredCapture(const capture::SampleArray& samples, std::uint8_t mask)
{
    Answer answer;
    answer.Samples = samples;
    const auto match =
        std::find_if(samples.begin(), samples.end(), [mask](std::uint8_t sample) { return (sample & mask) == mask; });
    if (match != samples.end())
        answer.TriggerWord = devlink::TriggerWordFor(static_cast<int>(match - samples.begin()));
    return answer;
}

namespace {

Answer WithGlitch(Answer answer, int number)
{
    // Number 9 gives 9 % 10 == 9 and is inverted. The trigger is already settled by then, so the
    // glitch never moves it.
    if (number % VaryGlitchEvery == VaryGlitchEvery - 1)
        answer.Samples[VaryGlitchSample] ^= std::uint8_t(1U << VaryGlitchChannel);
    return answer;
}

} // namespace

Answer VariedAnswer(const SampleSource& source, std::uint8_t mask, int number)
{
    const auto shifted = [&source, number](std::int64_t n) { return source(n + number); };
    return WithGlitch(TriggeredCapture(shifted, TriggerSearchSamples, mask), number);
}

Answer VariedAnswer(const capture::SampleArray& samples, std::uint8_t mask, int number)
{
    capture::SampleArray rotated = samples;
    // The remainder keeps the middle iterator inside the array: number 2001 rotates by 1.
    std::rotate(rotated.begin(), rotated.begin() + number % capture::SampleCount, rotated.end());
    return WithGlitch(TriggeredCapture(rotated, mask), number);
}

SampleSource SourceFor(Pattern pattern, std::uint8_t rateIndex)
{
    if (pattern == Pattern::ByRate)
        pattern = rateIndex == capture::TestRateIndex ? Pattern::Counter : Pattern::Demo;
    if (pattern == Pattern::Counter)
        return CounterSample;
    if (pattern == Pattern::I2c)
        return I2cSample;
    return DemoSample;
}

Answer MakeAnswer(std::uint8_t rateIndex, std::uint8_t mask)
{
    return TriggeredCapture(SourceFor(Pattern::ByRate, rateIndex), TriggerSearchSamples, mask);
}

} // namespace sim
