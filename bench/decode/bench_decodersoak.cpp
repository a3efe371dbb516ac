// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder window over many captures: its resident memory over 1000 captures decoded with uart
// and spi, then 2000 spi decodes in the same session, each of which must end normally. Prints the
// figures and exits 1 when the memory grew by 1 MB or more or a decode did not end normally.
#include "bench/decode/DecoderSession.h"
#include "decode/DecoderCatalog.h"
#include "decode/ResidentMemory.h"
#include "window/DecoderPanel.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr int WarmUpCaptures = 100; // until the window's tables and the allocator's pools are filled
constexpr int MemoryCaptures = 1000;
constexpr int SpiDecodes = 2000;
constexpr std::int64_t FlatBytes = 1 << 20;

std::size_t OfClass(const decode::DecodeResult& result, const QString& classId)
{
    std::size_t count = 0;
    for (const decode::Annotation& a : result.annotations)
        if (decode::FindDecoder(a.decoder)->annotationClasses.value(a.annotationClass) == classId)
            ++count;
    return count;
}

double Megabytes(std::int64_t bytes)
{
    return double(bytes) / double(1 << 20);
}

} // namespace

int main(int argc, char** argv)
{
    benchdecode::UseBuiltDecoder();
    QApplication application(argc, argv);
    benchdecode::DecoderSession session;
    // Two captures in turn, so that every decode has a new capture to show.
    const capture::SampleArray demo = benchdecode::DemoCapture();
    const capture::SampleArray later = benchdecode::LaterCapture();

    session.Panel().SetConfig({benchdecode::Uart(), benchdecode::Spi()});
    session.Decode(demo);
    const std::int64_t first = decode::ResidentBytes();
    for (int capture = 1; capture <= WarmUpCaptures; ++capture)
        session.Decode(capture % 2 ? later : demo);
    const std::int64_t start = decode::ResidentBytes();
    std::printf("uart and spi: resident %.2f MB after the first capture, %.2f MB after %d more\n", Megabytes(first),
                Megabytes(start), WarmUpCaptures);
    for (int capture = 1; capture <= MemoryCaptures; ++capture) {
        session.Decode(capture % 2 ? later : demo);
        if (capture % 250 == 0)
            std::printf("  after %4d captures: %.2f MB\n", capture, Megabytes(decode::ResidentBytes()));
    }
    const std::int64_t end = decode::ResidentBytes();
    const bool flat = end - start < FlatBytes;
    std::printf("growth over the next %d captures: %+.3f MB (%s); %+.3f MB since the first\n", MemoryCaptures,
                Megabytes(end - start), flat ? "flat within 1 MB" : "NOT flat", Megabytes(end - first));

    // The later capture holds one burst fewer: each must give what it gave the first time.
    session.Panel().SetConfig({benchdecode::Spi()});
    int normal = 0;
    std::size_t bursts[2] = {0, 0};
    for (int run = 0; run < SpiDecodes; ++run) {
        session.Decode(run % 2 ? later : demo);
        const decode::DecodeResult& result = session.Panel().Result();
        const std::size_t found = OfClass(result, QStringLiteral("mosi-data"));
        if (run < 2)
            bursts[run] = found;
        normal += result.errors.empty() && result.stop == decode::Stop::None && found > 0 && found == bursts[run % 2];
    }
    std::printf("spi: %d of %d decodes ended normally\n", normal, SpiDecodes);
    return flat && normal == SpiDecodes ? 0 : 1;
}
