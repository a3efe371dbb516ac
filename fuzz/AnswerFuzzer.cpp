// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the gathering of the device's answer: the input is a script of arrivals (chunks of its
// own bytes) and read attempts that run out, checked against a plain record of what was taken.
#include "fuzz/FuzzCheck.h"
#include "link/AnswerAssembler.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The answer as taken so far: byte values, -1 for a byte whose read attempt ran out.
struct Record {
    std::vector<int> Bytes;
    int Missing = 0;
};

void CheckState(const devlink::AnswerAssembler& answer, const Record& record)
{
    FUZZ_CHECK(answer.Position() == static_cast<int>(record.Bytes.size()));
    FUZZ_CHECK(answer.Position() <= devlink::AnswerLength);
    FUZZ_CHECK(answer.MissingBytes() == record.Missing);
    FUZZ_CHECK(answer.AwaitingFirstByte() == record.Bytes.empty());
    FUZZ_CHECK(answer.Complete() == (answer.Position() == devlink::AnswerLength));
}

void CheckResult(const devlink::AnswerAssembler& answer, const Record& record)
{
    FUZZ_CHECK(record.Bytes.front() >= 0); // the first byte is awaited, never missed
    const std::int32_t trigger = answer.TriggerPos();
    FUZZ_CHECK(trigger == record.Bytes[0] + 256 * record.Bytes[1] - 256);
    FUZZ_CHECK(trigger >= -512 && trigger <= 255 + 256 * 255 - 256);
    const capture::SampleArray samples = answer.Samples();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int taken = record.Bytes[i + 2];
        FUZZ_CHECK(samples[i] == (taken < 0 ? 255 : taken));
    }
}

} // namespace

// Each step's first byte: bit 7 set is a read attempt that runs out; else the low bits give the
// length of the chunk that arrives next, scaled by 1 or 37 (bit 6) to reach whole answers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    devlink::AnswerAssembler answer;
    Record record;
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t step = data[at++];
        if (step & 0x80) {
            answer.ReadAttemptRanOut();
            while (!record.Bytes.empty() && record.Bytes.size() < devlink::AnswerLength) {
                record.Bytes.push_back(-1);
                ++record.Missing;
            }
        } else {
            const std::size_t wanted = (step & 0x3F) * ((step & 0x40) ? 37u : 1u);
            const std::size_t length = std::min(wanted, size - at);
            const QByteArrayView chunk(data + at, static_cast<qsizetype>(length));
            const qsizetype used = answer.Feed(chunk);
            const std::size_t room = devlink::AnswerLength - record.Bytes.size();
            FUZZ_CHECK(used == static_cast<qsizetype>(std::min(length, room)));
            record.Bytes.insert(record.Bytes.end(), data + at, data + at + used);
            at += length;
        }
        CheckState(answer, record);
    }

    // A last attempt that runs out ends the answer: every byte still outstanding is missing.
    if (answer.AwaitingFirstByte())
        return 0;
    answer.ReadAttemptRanOut();
    while (record.Bytes.size() < devlink::AnswerLength) {
        record.Bytes.push_back(-1);
        ++record.Missing;
    }
    CheckState(answer, record);
    FUZZ_CHECK(answer.Complete());
    FUZZ_CHECK(answer.Feed(QByteArrayView("late", 4)) == 0);
    answer.ReadAttemptRanOut();
    CheckState(answer, record);
    CheckResult(answer, record);
    return 0;
}
