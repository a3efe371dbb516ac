// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the readers of our export formats: the input is a file's content, handed to each reader.
// Whatever a reader takes as a capture must lie in the capture's bounds and come back unchanged
// through the writer of that format and the reader again.
#include "capture/SampleRates.h"
#include "fuzz/FuzzCheck.h"
#include "interchange/CaptureFileBytes.h"
#include "interchange/CaptureLoad.h"
#include "interchange/CsvReader.h"
#include "interchange/SigrokSessionReader.h"
#include "interchange/VcdReader.h"

#include <cstddef>
#include <cstdint>

namespace {

using Reader = interchange::CaptureParse (*)(const QByteArray&);

void CheckReader(interchange::StoreFormat format, Reader read, const QByteArray& content)
{
    const interchange::CaptureParse parse = read(content);
    const auto* capture = std::get_if<interchange::LoadedCapture>(&parse);
    if (!capture)
        return;
    FUZZ_CHECK(capture->rateIndex >= -1 && capture->rateIndex < capture::SampleRateCount);
    const QByteArray again =
        interchange::CaptureFileBytes(format, capture->samples, capture->triggerPos, capture->rateIndex, {});
    const interchange::CaptureParse back = read(again);
    FUZZ_CHECK(std::holds_alternative<interchange::LoadedCapture>(back));
    FUZZ_CHECK(std::get<interchange::LoadedCapture>(back) == *capture);
    FUZZ_CHECK(interchange::RecognisedFormat(again) == format);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)interchange::RecognisedFormat(content);
    CheckReader(interchange::StoreFormat::Vcd, interchange::ReadVcd, content);
    CheckReader(interchange::StoreFormat::Csv, interchange::ReadCsv, content);
    CheckReader(interchange::StoreFormat::SigrokSession, interchange::ReadSigrokSession, content);
    return 0;
}
