// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/SigrokSession.h"

#include "capture/SampleRates.h"
#include "interchange/ExportTexts.h"

#include <zip.h>

#include <memory>
#include <new>

namespace interchange {
namespace {

// Builds a sigrok session as a zip archive held entirely in memory. WriteSigrokSession expands the
// samples, adds three entries to an archive over a growable libzip buffer, closes it and reads the
// finished bytes back. libzip writes the archive only in zip_close, so the entry contents must
// live until then and the buffer must outlive the archive. The guard and the smart pointer release
// their resources on the exceptional paths too.
struct ZipErrorGuard {
    zip_error_t error;
    ZipErrorGuard() { zip_error_init(&error); }
    ~ZipErrorGuard() { zip_error_fini(&error); }
};

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

// An entry whose bytes libzip reads when the archive is closed; content must outlive that.
void AddEntry(zip_t* archive, const char* name, const QByteArray& content)
{
    zip_source_t* source =
        zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
    if (!source)
        throw std::bad_alloc();
    // On success the archive owns the source; on failure it still belongs to this function and has
    // to be freed here.
    if (zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        throw std::bad_alloc();
    }
}

QByteArray ReadAll(zip_source_t* source)
{
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) < 0 || zip_source_open(source) < 0)
        throw std::bad_alloc();
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    // A short read would leave uninitialised bytes at the end of the array, so it counts as
    // failure.
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    if (read != static_cast<zip_int64_t>(stat.size))
        throw std::bad_alloc();
    return bytes;
}

} // namespace

QString SessionRateText(std::int64_t hertz)
{
    // Units are tried from the largest down: 1000000 gives "1 MHz", while 62500 divides by neither
    // and stays "62500 Hz".
    if (hertz % 1'000'000 == 0)
        return QStringLiteral("%1 MHz").arg(hertz / 1'000'000);
    if (hertz % 1'000 == 0)
        return QStringLiteral("%1 kHz").arg(hertz / 1'000);
    return QStringLiteral("%1 Hz").arg(hertz);
}

QByteArray SessionMetadata(int rateIndex, std::int32_t triggerPos)
{
    // The note goes first because the session reader keeps only the first line starting with "# ".
    QByteArray text = "# " + SessionComment(triggerPos, rateIndex).toUtf8() + '\n';
    // The probe count comes before the probes: a reader sizes its channel list from it.
    text += "[global]\nsigrok version=0.5.2\n\n[device 1]\ncapturefile=logic-1\ntotal probes=" +
            QByteArray::number(capture::ChannelCount) + '\n';
    text += "samplerate=" + SessionRateText(capture::WholeHertzClockFor(rateIndex).hertz).toUtf8() + '\n';
    text += "total analog=0\n";
    // A probe without a name counts as disabled.
    for (int channel = 0; channel < capture::ChannelCount; ++channel)
        text += "probe" + QByteArray::number(channel + 1) + "=CH" + QByteArray::number(channel) + '\n';
    text += "unitsize=1\n";
    return text;
}

QByteArray WriteSigrokSession(const capture::SampleArray& samples, std::int32_t triggerPos, int rateIndex)
{
    // A rate of 16 ms is 62.5 Hz, which has no whole-hertz value, so it is stored at 125 Hz with
    // each sample written twice. The samplerate in the metadata comes from the same clock, and the
    // two must agree.
    const int repeat = capture::WholeHertzClockFor(rateIndex).repeat;
    QByteArray logic;
    logic.reserve(static_cast<qsizetype>(samples.size()) * repeat);
    for (const std::uint8_t sample : samples)
        logic.append(repeat, static_cast<char>(sample));
    // Named variables rather than temporaries, since AddEntry hands libzip only pointers into
    // them.
    const QByteArray version("2");
    const QByteArray metadata = SessionMetadata(rateIndex, triggerPos);

    ZipErrorGuard guard;
    const SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &guard.error));
    if (!buffer)
        throw std::bad_alloc();
    zip_source_keep(buffer.get()); // the archive's close must not free what we read afterwards
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &guard.error);
    if (!archive) {
        // The archive did not take over the reference added by zip_source_keep, so it is dropped
        // here; the smart pointer drops the other one.
        zip_source_free(buffer.get());
        throw std::bad_alloc();
    }
    try {
        AddEntry(archive, "version", version);
        AddEntry(archive, "metadata", metadata);
        AddEntry(archive, "logic-1-1", logic);
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    if (zip_close(archive) < 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        throw std::bad_alloc();
    }
    return ReadAll(buffer.get());
}

} // namespace interchange
