// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/SigrokSessionReader.h"

#include "capture/CaptureState.h"
#include "capture/SampleRates.h"

#include <QRegularExpression>

#include <zip.h>

#include <cmath>
#include <map>
#include <memory>

namespace interchange {
namespace {

// A repeated sample of 16 ms at most doubles the data.
constexpr zip_uint64_t MaxLogicBytes = 2 * capture::SampleCount;

// Discards instead of closing, because the archives here are only read and there are no changes to
// write.
struct ZipClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipClose>;

// The source points into content without copying it, so content must outlive the returned pointer.
// A null pointer means that the bytes could not be opened as a zip; libzip's error detail is
// dropped.
ZipPtr OpenArchive(const QByteArray& content)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(content.constData(), static_cast<zip_uint64_t>(content.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    // An opened archive owns its source. Only when opening fails is the source still ours to free.
    if (source && !archive)
        zip_source_free(source);
    zip_error_fini(&error);
    return ZipPtr(archive);
}

std::optional<zip_uint64_t> EntrySize(zip_t* archive, const QByteArray& name)
{
    zip_stat_t stat;
    // libzip marks which fields of stat it has filled in; without that bit the size must not be
    // used.
    if (zip_stat(archive, name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    return stat.size;
}

// The size is the one EntrySize reported. Getting fewer bytes gives nullopt, so no uninitialised
// tail reaches the caller.
std::optional<QByteArray> Entry(zip_t* archive, const QByteArray& name, zip_uint64_t size)
{
    zip_file_t* file = zip_fopen(archive, name.constData(), 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, bytes.data(), size);
    zip_fclose(file);
    if (read != static_cast<zip_int64_t>(size))
        return std::nullopt;
    return bytes;
}

// The keys of the first device's section; our note, a comment line, under the key "#".
std::map<QByteArray, QByteArray> DeviceKeys(const QByteArray& metadata)
{
    std::map<QByteArray, QByteArray> keys;
    bool inDevice = false;
    for (QByteArray line : metadata.split('\n')) {
        line = line.trimmed();
        // The note is taken from any section, because the writer puts it above the first one.
        // Later lines of this form do not replace it.
        if (line.startsWith("# ") && keys.count("#") == 0)
            keys["#"] = line.mid(2);
        if (line.startsWith('[')) {
            // Any other section header switches collecting off again, so keys of a second device
            // do not mix in.
            inDevice = line == "[device 1]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // A line that starts with "=" has no key and is skipped. A key given twice keeps its last
        // value.
        if (inDevice && equals > 0)
            keys[line.left(equals).trimmed()] = line.mid(equals + 1).trimmed();
    }
    return keys;
}

std::optional<std::int64_t> Hertz(const QByteArray& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+(?:\\.\\d+)?) ?(Hz|kHz|MHz|GHz)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return std::nullopt;
    static const std::map<QString, double> scale{{QStringLiteral("Hz"), 1.0},
                                                 {QStringLiteral("kHz"), 1e3},
                                                 {QStringLiteral("MHz"), 1e6},
                                                 {QStringLiteral("GHz"), 1e9}};
    const double hertz = match.captured(1).toDouble() * scale.at(match.captured(2));
    // "62.5 kHz" passes as 62500, but "62.5 Hz" is refused because the rate must be whole. The
    // small tolerance absorbs rounding from scaling a decimal fraction.
    if (hertz < 1 || hertz > 1e12 || std::abs(hertz - std::round(hertz)) > 1e-6)
        return std::nullopt;
    return static_cast<std::int64_t>(std::llround(hertz));
}

// The logic data: chunks "logic-1-1", "logic-1-2", … or one entry of the capture file's name.
std::variant<QByteArray, Refusal> LogicData(zip_t* archive, const QByteArray& captureFile)
{
    QList<QByteArray> names;
    zip_uint64_t total = 0;
    // Chunks are numbered from 1 and the first missing number ends the list, so their data is
    // joined in numeric order.
    for (int chunk = 1;; ++chunk) {
        const QByteArray name = captureFile + '-' + QByteArray::number(chunk);
        const auto size = EntrySize(archive, name);
        if (!size)
            break;
        names << name;
        total += *size;
        if (total > MaxLogicBytes)
            return Refusal::TooManySamples;
    }
    // The plain name is tried only if there is no first chunk.
    if (names.isEmpty()) {
        const auto size = EntrySize(archive, captureFile);
        if (!size)
            return Refusal::Malformed;
        if (*size > MaxLogicBytes)
            return Refusal::TooManySamples;
        names << captureFile;
    }
    QByteArray logic;
    for (const QByteArray& name : names) {
        // Each name was listed after a successful EntrySize, which is why the repeated lookup is
        // dereferenced without a check.
        const auto bytes = Entry(archive, name, *EntrySize(archive, name));
        if (!bytes)
            return Refusal::Malformed;
        logic += *bytes;
    }
    return logic;
}

// Every run of `repeat` samples holds one value.
std::optional<std::vector<std::uint8_t>> Unrepeated(const QByteArray& logic, int repeat, std::uint8_t probes)
{
    // An incomplete last run would make the comparison below read past the end of the data.
    if (logic.size() % repeat != 0)
        return std::nullopt;
    std::vector<std::uint8_t> samples;
    for (qsizetype i = 0; i < logic.size(); i += repeat) {
        // With repeat 2 the bytes 5, 5, 7, 7 give 5, 7, while 5, 7, 7, 7 is refused. With repeat 1
        // the loop does not run and each byte is a sample.
        for (int k = 1; k < repeat; ++k)
            if (logic[i + k] != logic[i])
                return std::nullopt;
        // Bits above the session's probes are cleared so that absent channels read 0. The
        // comparison above still sees them.
        samples.push_back(static_cast<std::uint8_t>(logic[i]) & probes);
    }
    return samples;
}

} // namespace

bool IsSigrokSession(const QByteArray& content)
{
    // The cheap signature test comes first, so other content is not opened as an archive. The
    // metadata entry then tells a session from other zip files.
    if (!content.startsWith("PK\x03\x04"))
        return false;
    const ZipPtr archive = OpenArchive(content);
    return archive && EntrySize(archive.get(), "metadata").has_value();
}

// Works from the metadata to the data: the keys give the channel count, rate and file name,
// LogicData joins the bytes, and then candidate rates are tried until one yields a capture. The
// optional note settles the trigger and narrows the candidates to one.
CaptureParse ReadSigrokSession(const QByteArray& content)
{
    const ZipPtr archive = OpenArchive(content);
    const auto metadataSize = archive ? EntrySize(archive.get(), "metadata") : std::nullopt;
    // The bound is checked before Entry allocates a buffer of that size.
    if (!metadataSize || *metadataSize > 64 * 1024)
        return Refusal::Malformed;
    const auto metadata = Entry(archive.get(), "metadata", *metadataSize);
    if (!metadata)
        return Refusal::Malformed;
    std::map<QByteArray, QByteArray> keys = DeviceKeys(*metadata);

    bool ok = false;
    // A missing key is created with an empty value by the map's operator[], so toInt fails and the
    // session is refused as malformed.
    const int probes = keys["total probes"].toInt(&ok);
    const int analog = keys.count("total analog") != 0 ? keys["total analog"].toInt() : 0;
    if (!ok || probes < 1 || analog < 0)
        return Refusal::Malformed;
    if (probes + analog > capture::ChannelCount)
        return Refusal::TooManyChannels;
    // A session without this key is read as one byte per sample.
    if (keys.count("unitsize") != 0 && keys["unitsize"] != "1")
        return Refusal::Malformed;
    const auto hertz = Hertz(keys["samplerate"]);
    if (!hertz || keys["capturefile"].isEmpty())
        return Refusal::Malformed;

    const auto logic = LogicData(archive.get(), keys["capturefile"]);
    if (const auto* refusal = std::get_if<Refusal>(&logic))
        return *refusal;
    const QByteArray& bytes = std::get<QByteArray>(logic);
    // Three probes give the mask 7, eight give 255.
    const auto mask = static_cast<std::uint8_t>((1U << probes) - 1);

    const auto note = ReadCaptureNote(QString::fromUtf8(keys["#"]));
    if (const auto* refusal = std::get_if<Refusal>(&note))
        return *refusal;
    const auto* ours = std::get_if<CaptureNote>(&note);
    // Our note names the rate; without it the fastest of the list that fits is taken.
    QList<int> candidates;
    if (ours)
        candidates << ours->rateIndex;
    else
        for (int index = 0; index < capture::TestRateIndex; ++index)
            candidates << index;
    const std::int32_t trigger = ours ? ours->triggerPos : NoTrigger;

    // This reason stands if no candidate has the session's frequency.
    Refusal refusal = Refusal::RateNotInList;
    for (const int index : candidates) {
        const capture::WholeHertzClock rate = capture::WholeHertzClockFor(index);
        if (rate.hertz != *hertz)
            continue;
        const auto samples = Unrepeated(bytes, rate.repeat, mask);
        if (!samples) {
            refusal = Refusal::TooManySamples; // only a repeated sample would fit
            continue;
        }
        // A refusal here does not end the search. For 4000 bytes at 125 Hz, a rate with repeat 1
        // has too many samples, but 16 ms with repeat 2 can still read them as 2000. If all
        // candidates fail, the last reason is returned.
        const CaptureParse parse = CaptureOf(*samples, index, trigger);
        if (std::holds_alternative<LoadedCapture>(parse))
            return parse;
        refusal = std::get<Refusal>(parse);
    }
    return refusal;
}

} // namespace interchange
