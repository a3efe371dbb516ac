// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the -P arguments of quelvarin-cli decode and the option resolution behind them, over a
// small catalog made here, so the decoder library is not needed: what the parser accepts passes
// every check that comes before a run, and every value it keeps reads back as itself.
#include "decode/StackArguments.h"
#include "decode/StackCheck.h"
#include "fuzz/FuzzCheck.h"

#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Parses the input lines as decoder stacks against a fixed catalog of three decoders and, when
// they are accepted, walks every stack, layer, channel and option of the result. The parser, the
// walk and CheckStack all look decoders up through Find, so they judge by the same descriptions.
// The catalog is built on first use and then only read, which keeps the pointers into it valid. A
// refusal needs only a text that is not empty.
std::vector<decode::DecoderInfo> MakeCatalog()
{
    decode::DecoderInfo uart;
    uart.id = QStringLiteral("uart");
    uart.optionalChannels = {{QStringLiteral("rx"), {}, {}}, {QStringLiteral("tx"), {}, {}}};
    // The defaults cover the value types an option can have here: integers with and without a list
    // of choices, a double and a text. CheckAccepted compares types with these defaults, so qint64
    // matters: a plain int would be another type.
    uart.options = {
        {QStringLiteral("baudrate"), {}, qint64(115200), {}},
        {QStringLiteral("data_bits"), {}, qint64(8), {qint64(5), qint64(6), qint64(7), qint64(8)}},
        {QStringLiteral("stop_bits"), {}, 1.0, {0.0, 0.5, 1.0, 1.5}},
        {QStringLiteral("format"), {}, QStringLiteral("hex"), {QStringLiteral("ascii"), QStringLiteral("hex")}}};
    uart.inputs = {QStringLiteral("logic")};
    uart.outputs = {QStringLiteral("uart")};

    decode::DecoderInfo spi;
    spi.id = QStringLiteral("spi");
    // The only channel in the catalog that is not optional, so a spi layer without clk can reach
    // the missing-channel fault that LeftToTheRun allows.
    spi.channels = {{QStringLiteral("clk"), {}, {}}};
    spi.optionalChannels = {{QStringLiteral("miso"), {}, {}}, {QStringLiteral("mosi"), {}, {}}};
    spi.options = {{QStringLiteral("wordsize"), {}, qint64(8), {}}, {QStringLiteral("cd_freq"), {}, qint64(0), {}}};
    spi.inputs = {QStringLiteral("logic")};
    spi.outputs = {QStringLiteral("spi")};

    decode::DecoderInfo flash;
    flash.id = QStringLiteral("spiflash");
    flash.options = {{QStringLiteral("chip"), {}, QStringLiteral("any"), {}}};
    // Reads spi instead of logic, so it must not be accepted as the lowest layer of a stack.
    flash.inputs = {QStringLiteral("spi")};
    return {flash, spi, uart};
}

const std::vector<decode::DecoderInfo>& Catalog()
{
    // Must not be changed after the first call: Find and OptionOf hand out pointers into this
    // vector and its elements.
    static const std::vector<decode::DecoderInfo> catalog = MakeCatalog();
    return catalog;
}

const decode::DecoderInfo* Find(const QString& id)
{
    const auto& catalog = Catalog();
    const auto found = std::find_if(catalog.begin(), catalog.end(), [&](const auto& d) { return d.id == id; });
    // Turns the iterator into a pointer to the catalog's own entry; an unknown id gives null.
    return found == catalog.end() ? nullptr : &*found;
}

const decode::OptionInfo* OptionOf(const decode::DecoderInfo& info, const QString& id)
{
    // The result points into info, so it lives no longer than the description passed in.
    const auto found =
        std::find_if(info.options.begin(), info.options.end(), [&](const auto& o) { return o.id == id; });
    return found == info.options.end() ? nullptr : &*found;
}

bool IsChannel(const decode::DecoderInfo& info, const QString& id)
{
    // Required and optional channels count alike here; whether a required one is left out is for
    // CheckStack to find.
    const auto named = [&](const decode::ChannelInfo& c) { return c.id == id; };
    return std::any_of(info.channels.begin(), info.channels.end(), named) ||
           std::any_of(info.optionalChannels.begin(), info.optionalChannels.end(), named);
}

// A faults the parser leaves to the run: channels left out, decoders that do not fit.
bool LeftToTheRun(const QString& text)
{
    // Told apart by the German start of the text, so rewording these faults in CheckStack means
    // changing the prefixes here too.
    return text.startsWith(QStringLiteral("Kanal fehlt: ")) || text.startsWith(QStringLiteral("Passt nicht auf "));
}

void CheckAccepted(const decode::DecodeConfig& config, const QStringList& arguments)
{
    // One stack for each argument, so the index of a stack is also that of its argument.
    FUZZ_CHECK(config.size() == std::size_t(arguments.size()));
    for (std::size_t s = 0; s < config.size(); ++s) {
        const decode::DecoderStack& stack = config[s];
        FUZZ_CHECK(!stack.layers.empty());
        for (std::size_t l = 0; l < stack.layers.size(); ++l) {
            const decode::DecoderSetup& setup = stack.layers[l];
            const decode::DecoderInfo* info = Find(setup.id);
            // Has to come before the uses of info below, which would otherwise follow a null
            // pointer.
            FUZZ_CHECK(info);
            // Only the lowest layer must read logic. An upper layer that does not fit the one
            // below is not refused here, but shows up as a fault of CheckStack.
            FUZZ_CHECK(l > 0 || info->inputs.contains(QStringLiteral("logic")));
            for (const auto& channel : setup.channels) {
                FUZZ_CHECK(IsChannel(*info, channel.first));
                FUZZ_CHECK(channel.second >= 0 && channel.second <= 7);
            }
            for (const auto& option : setup.options) {
                const decode::OptionInfo* described = OptionOf(*info, option.first);
                FUZZ_CHECK(described);
                // A value must be stored in the type of its default: a baudrate of 9600 as qint64,
                // not as the text it was typed as.
                FUZZ_CHECK(option.second.typeId() == described->defaultValue.typeId());
                // What was kept reads as itself, as a value and as its decimal text.
                FUZZ_CHECK(decode::OptionValue(*described, option.second) == option.second);
                FUZZ_CHECK(decode::OptionValue(*described, option.second.toString()) == option.second);
                FUZZ_CHECK(decode::ValueRange(*described, option.second) == decode::Range::Fits);
            }
        }
        const auto fault = decode::CheckStack(int(s), stack, Find);
        // No fault is fine too. One that is reported must carry the index passed in and be of the
        // two kinds left to the run; any other means the parser let something through.
        FUZZ_CHECK(!fault || (fault->stack == int(s) && LeftToTheRun(fault->text)));
    }
}

} // namespace

// One -P argument a line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Longer inputs are skipped, which bounds the work spent on one run.
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList arguments = text.split(u'\n');
    const auto parsed = decode::StacksFromArguments(arguments, Find);
    if (const auto* fault = std::get_if<QString>(&parsed)) {
        FUZZ_CHECK(!fault->isEmpty());
        return 0;
    }
    CheckAccepted(std::get<decode::DecodeConfig>(parsed), arguments);
    return 0;
}
