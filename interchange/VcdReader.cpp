// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange/VcdReader.h"

#include "capture/CaptureState.h"
#include "capture/SampleRates.h"

#include <QRegularExpression>

#include <array>
#include <map>

namespace interchange {
namespace {

// Times are compared in femtoseconds, the smallest unit a timescale can name, so the arithmetic
// stays in whole numbers.
constexpr std::int64_t FemtosPerMicro = 1'000'000'000;

struct Change {
    std::int64_t time;
    int channel;
    bool level;
};

// Filled by ReadHeader, then ReadChanges. The times here and in Change are ticks of the dump's own
// timescale, not femtoseconds.
struct Dump {
    // Stays 0 until a $timescale is read; ReadVcd refuses the dump in that case, before anything
    // divides by it.
    std::int64_t femtosPerTick = 0;
    std::map<QByteArray, int> channels; // identifier -> channel
    std::optional<int> rateIndex;
    std::int32_t triggerPos = NoTrigger;
    std::vector<Change> changes;
    std::int64_t lastTime = 0;
};

// Whitespace-separated words, as the format is defined.
class Words {
public:
    // Only a reference is kept, so the text must outlive this object.
    explicit Words(const QByteArray& text) : text_(text) {}
    bool next(QByteArray& word)
    {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_]))
            ++pos_;
        word = text_.mid(start, pos_ - start);
        return !word.isEmpty();
    }
    // The words up to "$end", joined by single spaces.
    std::optional<QByteArray> section()
    {
        QByteArrayList words;
        QByteArray word;
        while (next(word)) {
            if (word == "$end")
                return words.join(' ');
            words << word;
        }
        // The text ended before "$end". An empty but closed section returns an empty text instead,
        // so callers can tell the two apart.
        return std::nullopt;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
    const QByteArray& text_;
    qsizetype pos_ = 0;
};

std::optional<std::int64_t> TickFemtos(const QByteArray& text)
{
    // One optional blank is enough, as section() has already reduced longer gaps to a single
    // space. "1us" and "10 us" match, "5 us" does not.
    static const QRegularExpression pattern(QStringLiteral("^(1|10|100) ?(s|ms|us|ns|ps|fs)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return std::nullopt;
    static const std::map<QString, std::int64_t> units{{QStringLiteral("s"), 1'000'000'000'000'000},
                                                       {QStringLiteral("ms"), 1'000'000'000'000},
                                                       {QStringLiteral("us"), FemtosPerMicro},
                                                       {QStringLiteral("ns"), 1'000'000},
                                                       {QStringLiteral("ps"), 1'000},
                                                       {QStringLiteral("fs"), 1}};
    // The pattern admits only units that are in the map, so at() finds its entry. The largest
    // result, 100 s, is 10^17 and fits 64 bits.
    return match.captured(1).toLongLong() * units.at(match.captured(2));
}

// Our own comment; anything else is someone else's note.
std::optional<Refusal> TakeComment(const QByteArray& text, Dump& dump)
{
    const auto note = ReadCaptureNote(QString::fromUtf8(text));
    if (const auto* refusal = std::get_if<Refusal>(&note))
        return *refusal;
    // Any other note leaves rate and trigger as they were; of several comments of ours, the last
    // one counts.
    if (const auto* ours = std::get_if<CaptureNote>(&note)) {
        dump.rateIndex = ours->rateIndex;
        dump.triggerPos = ours->triggerPos;
    }
    return std::nullopt;
}

// The fields are type, width, identifier and name, as in "wire 1 ! CH0". The name is required but
// not used, and fields after it are ignored.
std::optional<Refusal> TakeVariable(const QByteArray& text, Dump& dump)
{
    const QByteArrayList fields = text.split(' ');
    if (fields.size() < 4)
        return Refusal::Malformed;
    if (fields[1] != "1" || (fields[0] != "wire" && fields[0] != "reg"))
        return Refusal::Malformed;
    // An identifier stands for one channel, so a second declaration is refused. This comes before
    // the limit check, so a repeat after eight wires is Malformed rather than TooManyChannels.
    if (dump.channels.count(fields[2]) != 0)
        return Refusal::Malformed;
    if (dump.channels.size() == std::size_t(capture::ChannelCount))
        return Refusal::TooManyChannels;
    // Read before the insertion below enlarges the map: the first wire declared becomes channel 0,
    // the next one 1.
    const int channel = static_cast<int>(dump.channels.size());
    dump.channels[fields[2]] = channel;
    return std::nullopt;
}

// Takes one section at a time and leaves words just behind the header, where ReadChanges goes on.
// Text that ends before $enddefinitions is Malformed.
std::optional<Refusal> ReadHeader(Words& words, Dump& dump)
{
    QByteArray word;
    while (words.next(word)) {
        if (word == "$enddefinitions")
            return words.section() ? std::nullopt : std::optional(Refusal::Malformed);
        const std::optional<QByteArray> text = words.section();
        if (!text)
            return Refusal::Malformed;
        std::optional<Refusal> fault;
        if (word == "$timescale") {
            const auto femtos = TickFemtos(*text);
            if (!femtos)
                return Refusal::Malformed;
            dump.femtosPerTick = *femtos;
        } else if (word == "$var") {
            fault = TakeVariable(*text, dump);
        } else if (word == "$comment") {
            // The sections accepted here are skipped unread, so wires of different scopes are
            // numbered in one sequence.
            fault = TakeComment(*text, dump);
        } else if (word != "$date" && word != "$version" && word != "$scope" && word != "$upscope") {
            return Refusal::Malformed;
        }
        if (fault)
            return fault;
    }
    return Refusal::Malformed;
}

std::optional<Refusal> ReadChanges(Words& words, Dump& dump)
{
    QByteArray word;
    bool anyTime = false;
    while (words.next(word)) {
        if (word.startsWith('#')) {
            bool ok = false;
            const qint64 time = word.mid(1).toLongLong(&ok);
            // Times may repeat but not go back; Sampled relies on this order to pass over the
            // changes once.
            if (!ok || time < dump.lastTime || time < 0)
                return Refusal::Malformed;
            dump.lastTime = time;
            anyTime = true;
        } else if (word == "$comment") {
            if (!words.section())
                return Refusal::Malformed;
        } else if (word == "$dumpvars" || word == "$dumpall" || word == "$dumpon" || word == "$dumpoff" ||
                   word == "$end") {
            // Only the keywords are dropped. The values between $dumpvars and $end are then read
            // like other changes, at the latest time seen, or 0 before the first one.
            continue;
        } else if ((word[0] == '0' || word[0] == '1') && dump.channels.count(word.mid(1)) != 0) {
            dump.changes.push_back({dump.lastTime, dump.channels.at(word.mid(1)), word[0] == '1'});
        } else {
            // Ends up here for an x or z level, a vector or real value, or an undeclared
            // identifier; one such word refuses the whole dump.
            return Refusal::Malformed;
        }
    }
    return anyTime ? std::nullopt : std::optional(Refusal::NoSamples);
}

// Samples at the given rate, or nothing when a change falls between two of them.
std::optional<std::int64_t> SampleCount(const Dump& dump, int rateIndex)
{
    const std::int64_t femtos = capture::MicrosPerSample(rateIndex) * FemtosPerMicro;
    // A sample must last a whole number of ticks: 100 us per sample cannot be counted in ticks of
    // 1 ms.
    if (femtos % dump.femtosPerTick != 0)
        return std::nullopt;
    const std::int64_t step = femtos / dump.femtosPerTick;
    for (const Change& change : dump.changes)
        if (change.time % step != 0)
            return std::nullopt;
    // A closing timestamp without changes ends the last sample; changes at it begin one.
    const bool opensSample = !dump.changes.empty() && dump.changes.back().time == dump.lastTime;
    if (dump.lastTime % step != 0 && !opensSample)
        return std::nullopt;
    // With 5 ticks per sample and a last change at 10, a closing #20 gives 20 / 5 = 4 samples.
    // Without it the change at 10 opens the last sample, giving 10 / 5 + 1 = 3.
    return dump.lastTime / step + (opensSample ? 1 : 0);
}

CaptureParse Sampled(const Dump& dump, int rateIndex, std::int64_t count)
{
    // Checked before the vector is allocated, since count follows from times in the file and may
    // be huge.
    if (count > capture::SampleCount)
        return Refusal::TooManySamples;
    // Divides without remainder, because SampleCount has already accepted this rate.
    const std::int64_t step = capture::MicrosPerSample(rateIndex) * FemtosPerMicro / dump.femtosPerTick;
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(count));
    std::uint8_t levels = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Applies the changes due up to this sample's time. When a wire changes twice at one time,
        // the later entry wins.
        for (; next < dump.changes.size() && dump.changes[next].time <= std::int64_t(i) * step; ++next) {
            const auto bit = static_cast<std::uint8_t>(1U << dump.changes[next].channel);
            levels = dump.changes[next].level ? levels | bit : levels & ~bit;
        }
        // Levels carry over from sample to sample, and a wire reads 0 until its first change.
        samples[i] = levels;
    }
    return CaptureOf(samples, rateIndex, dump.triggerPos);
}

} // namespace

bool LooksLikeVcd(const QByteArray& head)
{
    // Blanks may come first, but the keyword and the blank after it must lie within the first 64
    // bytes.
    static const QRegularExpression pattern(QStringLiteral("^\\s*\\$(date|version|comment|timescale|scope|var)\\s"));
    return pattern.match(QString::fromLatin1(head.left(64))).hasMatch();
}

CaptureParse ReadVcd(const QByteArray& content)
{
    Dump dump;
    Words words(content);
    if (const auto fault = ReadHeader(words, dump))
        return *fault;
    if (dump.femtosPerTick == 0)
        return Refusal::Malformed;
    if (dump.channels.empty())
        return Refusal::NoSamples;
    if (const auto fault = ReadChanges(words, dump))
        return *fault;

    // A rate from our comment is binding: if the changes do not fit it, no other rate is tried.
    if (dump.rateIndex) {
        const auto count = SampleCount(dump, *dump.rateIndex);
        return count ? Sampled(dump, *dump.rateIndex, *count) : CaptureParse(Refusal::RateNotInList);
    }
    // Becomes TooManySamples once some rate places every change but needs too many samples. The
    // search still goes on, as a slower rate may do: 300 ms takes 3000 samples at 100 us but 1500
    // at 200 us.
    Refusal refusal = Refusal::RateNotInList;
    for (int rate = 0; rate < capture::TestRateIndex; ++rate) {
        if (const auto count = SampleCount(dump, rate)) {
            if (*count <= capture::SampleCount)
                return Sampled(dump, rate, *count);
            refusal = Refusal::TooManySamples;
        }
    }
    return refusal;
}

} // namespace interchange
