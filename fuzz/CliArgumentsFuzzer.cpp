// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes quelvarin-cli's command line: each line of the input is one argument. Whatever the
// arguments, parsing gives a command within its bounds or one line of bad usage; the texts it
// reads (masks, channel lists, numbered names, rates, format names, decoder specs and -A) are
// checked against rules stated here apart from the parsers.
#include "capture/SampleRates.h"
#include "cli/AnnotationChoice.h"
#include "cli/ArgumentTexts.h"
#include "cli/CliArguments.h"
#include "cli/RateArgument.h"
#include "decode/StackArguments.h"
#include "fuzz/FuzzCheck.h"
#include "link/MaskTextToByte.h"

#include <cstddef>
#include <cstdint>

namespace {

// Splits the input at newlines and sends every line through the checks of single texts, then all
// lines together through the decoder specs and the whole command line. Most checks work out the
// expected answer by hand or test only what was accepted, so a refused text often passes without a
// verdict. A parsed command goes to CheckCommand, which tests the bounds of the alternative it
// holds. The fake decoder is the one state kept between inputs, and it never changes.
void CheckMask(const QString& text)
{
    bool binary = text.size() == 8;
    int value = 0;
    for (const QChar c : text) {
        binary = binary && (c == u'0' || c == u'1');
        // The leftmost character ends up as the highest bit, so "00000101" gives 5. Texts of any
        // length run through here; the mask keeps a long one from overflowing the int.
        value = (value * 2 + (c == u'1' ? 1 : 0)) & 0xFF;
    }
    FUZZ_CHECK(devlink::IsBinaryMaskText(text) == binary);
    FUZZ_CHECK(!binary || devlink::MaskTextToByte(text) == value);
}

// Items "d" or "d-e" with 0 <= d <= e <= 7, comma separated.
void CheckChannels(const QString& text)
{
    const auto channels = cli::ChannelsFromText(text);
    int expected = 0;
    bool valid = true;
    // The split keeps empty parts, so an empty text or "1,,2" has an empty item, which matches
    // neither form and makes the whole list invalid.
    for (const QString& item : text.split(u',')) {
        const bool single = item.size() == 1 && item[0] >= u'0' && item[0] <= u'7';
        const bool range = item.size() == 3 && item[0] >= u'0' && item[0] <= u'7' && item[1] == u'-' &&
                           item[2] >= item[0] && item[2] <= u'7';
        valid = valid && (single || range);
        // The last character of a single digit is also its first, so "5" sets one bit, while "1-3"
        // sets 2, 4 and 8, giving 14. Channels named twice are set once: "1,1-2" gives 6.
        if (single || range)
            for (int c = item[0].unicode() - '0'; c <= item[item.size() - 1].unicode() - '0'; ++c)
                expected |= 1 << c;
    }
    FUZZ_CHECK(channels.has_value() == valid);
    // Compared only when the parser accepted the list, since expected also holds the good items of
    // a bad one.
    FUZZ_CHECK(!channels || *channels == expected);
}

// A numbered name gives a different name for each number, each holding the number's digits.
void CheckNumberedName(const QString& pattern)
{
    if (!cli::IsNumberedName(pattern)) {
        // A refusal is right unless the pattern has exactly one percent sign and it begins "%d";
        // such a pattern has to be accepted.
        FUZZ_CHECK(!pattern.contains(u'%') || pattern.count(u'%') != 1 || !pattern.contains(QStringLiteral("%d")));
        return;
    }
    const QString seven = cli::NumberedName(pattern, 7);
    const QString many = cli::NumberedName(pattern, 123456);
    FUZZ_CHECK(seven != many);
    FUZZ_CHECK(many.contains(QStringLiteral("123456")));
    // Bounds the growth for a one-digit number: a name may be at most nine characters longer than
    // its pattern.
    FUZZ_CHECK(seven.size() <= pattern.size() + 9);
}

void CheckRate(const QString& text)
{
    // The index is used to pick from the sample rates, so an accepted one must lie below
    // SampleRateCount; a refused text is not judged.
    const auto index = cli::RateIndexForArgument(text);
    if (index)
        FUZZ_CHECK(*index >= 0 && *index < capture::SampleRateCount);
}

void CheckNames(const QString& text)
{
    // A picture cannot be asked for by format name, and a text with a dot, such as "a.csv", is a
    // file name rather than a format.
    if (const auto format = cli::StoreFormatNamed(text))
        FUZZ_CHECK(*format != interchange::StoreFormat::Png && !text.contains(u'.'));
    // Only these exact lower-case words may give a style, so "CSV" must be refused.
    if (cli::OutputStyleFor(text))
        FUZZ_CHECK(text == u"text" || text == u"csv" || text == u"json");
}

// One decoder shaped like uart, so no library is needed.
const decode::DecoderInfo* FakeDecoder(const QString& id)
{
    // Static because callers get a pointer to it, which has to outlive the call.
    static const decode::DecoderInfo uart = [] {
        decode::DecoderInfo info;
        info.id = QStringLiteral("uart");
        info.optionalChannels = {{QStringLiteral("rx"), {}, {}}, {QStringLiteral("tx"), {}, {}}};
        info.options = {{QStringLiteral("baudrate"), {}, qint64(115200), {}}};
        info.inputs = {QStringLiteral("logic")};
        info.annotationClasses = {QStringLiteral("rx-data"), QStringLiteral("tx-data")};
        info.rows = {{QStringLiteral("rx"), {}, {0}}};
        return info;
    }();
    // Any other id gives null, which takes the parser down its path for unknown decoders.
    return id == uart.id ? &uart : nullptr;
}

void CheckDecoderSpecs(const QStringList& lines)
{
    const auto stacks = decode::StacksFromArguments(lines, FakeDecoder);
    if (const auto* fault = std::get_if<QString>(&stacks)) {
        FUZZ_CHECK(!fault->isEmpty() && !fault->contains(u'\n'));
        return;
    }
    const auto& config = std::get<decode::DecodeConfig>(stacks);
    FUZZ_CHECK(config.size() == std::size_t(lines.size()));
    for (std::size_t i = 0; i < config.size(); ++i) {
        // Commas separate the layers of a stack, so an accepted line with two commas must give
        // three.
        FUZZ_CHECK(config[i].layers.size() == std::size_t(lines[qsizetype(i)].count(u',') + 1));
        for (const decode::DecoderSetup& layer : config[i].layers)
            for (const auto& [channel, number] : layer.channels)
                FUZZ_CHECK(number >= 0 && number <= 7);
    }
    const auto names = cli::InstanceNames(config);
    FUZZ_CHECK(names.size() == config.size());
    // The same lines serve as annotation arguments, and get here only if all of them were accepted
    // as decoder specs. A refusal is fine as long as it stays on one line.
    const auto choice = cli::AnnotationChoice::FromArguments(lines, config, FakeDecoder);
    if (const auto* fault = std::get_if<QString>(&choice))
        FUZZ_CHECK(!fault->contains(u'\n'));
}

void CheckCommand(const cli::Command& command)
{
    // Alternatives of the command not named in this chain pass unchecked.
    if (const auto* capture = std::get_if<cli::CaptureArguments>(&command)) {
        FUZZ_CHECK(capture->RateIndex >= 0 && capture->RateIndex < capture::SampleRateCount);
        // The port text may be empty but not null, a difference QString keeps; the output must
        // have at least one character.
        FUZZ_CHECK(capture->Repeat >= 1 && !capture->PortText.isNull() && !capture->Output.isEmpty());
        FUZZ_CHECK(!capture->Numbered || cli::IsNumberedName(capture->Output));
        FUZZ_CHECK(capture->Format != interchange::StoreFormat::Png);
    } else if (const auto* measure = std::get_if<cli::MeasureArguments>(&command)) {
        // Both ends belong to the range: From equal to To is one sample, and To stops at
        // SampleCount - 1.
        FUZZ_CHECK(0 <= measure->From && measure->From <= measure->To && measure->To < capture::SampleCount);
        FUZZ_CHECK(!measure->Inputs.isEmpty());
    } else if (const auto* decode = std::get_if<cli::DecodeArguments>(&command)) {
        FUZZ_CHECK(!decode->Inputs.isEmpty() && !decode->Decoders.isEmpty());
    } else if (const auto* compare = std::get_if<cli::CompareArguments>(&command)) {
        FUZZ_CHECK(compare->Channels != 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Bytes that are not valid UTF-8 become replacement characters, and the explicit size keeps
    // zero bytes inside the text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        CheckMask(line);
        CheckChannels(line);
        CheckNumberedName(line);
        CheckRate(line);
        CheckNames(line);
    }
    CheckDecoderSpecs(lines);

    // The program name goes in front, as in argv, so that the first input line counts as an
    // argument.
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(QStringList{QStringLiteral("quelvarin-cli")} + lines);
    if (parsed.Run) {
        // A result with neither a command nor bad usage is accepted as it is.
        CheckCommand(*parsed.Run);
    } else if (parsed.BadUsage) {
        FUZZ_CHECK(parsed.Usage.startsWith(QStringLiteral("quelvarin-cli: ")));
        FUZZ_CHECK(parsed.Usage.endsWith(u'\n'));
    }
    return 0;
}
