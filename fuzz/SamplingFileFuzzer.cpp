// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes loading a capture file: the input is the file's bytes, read back through the loader and
// checked against the file layout; decoding and encoding must undo each other.
#include "capture/FileStore.h"
#include "capture/SamplingFile.h"
#include "fuzz/FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

QString FilePath()
{
    // tmpfs where there is one: every input is written to a real file.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/quelvarin-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/quelvarin-fuzz-XXXXXX"));
    return folder.filePath(QStringLiteral("capture.dat"));
}

void WriteFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size));
}

void CheckLoad(const QString& path, const std::uint8_t* data, std::size_t size)
{
    const capture::SamplingFileRead read = capture::ReadSamplingFile(path);
    if (size < capture::SamplingFileSize) {
        // Short files are refused whole: nothing of them is taken.
        FUZZ_CHECK(read.error && read.error->code == platform::IoReadPastEnd && !read.error->hostNumber);
        FUZZ_CHECK(read.record == capture::SamplingRecord{});
        return;
    }
    FUZZ_CHECK(!read.error);
    FUZZ_CHECK(read.record.rateIndex == data[0]);
    FUZZ_CHECK(read.record.triggerPos == data[1] * 256 + data[2]);
    FUZZ_CHECK(std::equal(read.record.samples.begin(), read.record.samples.end(), data + 3));
}

std::int32_t Int32At(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    std::uint32_t value = 0;
    if (size >= at + sizeof value)
        std::memcpy(&value, data + at, sizeof value);
    return static_cast<std::int32_t>(value);
}

void CheckRoundTrips(const std::uint8_t* data, std::size_t size)
{
    capture::SamplingFileBytes bytes{};
    std::copy_n(data, std::min<std::size_t>(size, bytes.size()), bytes.begin());
    const capture::SamplingRecord record = capture::DecodeSamplingFile(bytes);
    FUZZ_CHECK(capture::EncodeSamplingFile(record.rateIndex, record.triggerPos, record.samples) == bytes);

    // Any rate index and trigger position: only their low 8 and 16 bits come back.
    const std::int32_t rateIndex = Int32At(data, size, 0);
    const std::int32_t triggerPos = Int32At(data, size, 4);
    const capture::SamplingRecord back =
        capture::DecodeSamplingFile(capture::EncodeSamplingFile(rateIndex, triggerPos, record.samples));
    FUZZ_CHECK(back.rateIndex == static_cast<std::uint8_t>(rateIndex & 0xFF));
    FUZZ_CHECK(back.triggerPos == static_cast<std::uint16_t>(triggerPos & 0xFFFF));
    FUZZ_CHECK(back.samples == record.samples);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = FilePath();
    WriteFile(path, data, size);
    CheckLoad(path, data, size);
    CheckRoundTrips(data, size);

    // What the store writes, the loader reads back unchanged.
    capture::SamplingFileBytes bytes{};
    std::copy_n(data, std::min<std::size_t>(size, bytes.size()), bytes.begin());
    FUZZ_CHECK(!capture::StoreFile(path, capture::ToByteArray(bytes)));
    const capture::SamplingFileRead read = capture::ReadSamplingFile(path);
    FUZZ_CHECK(!read.error && read.record == capture::DecodeSamplingFile(bytes));
    return 0;
}
