// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/decode/DemoStacks.h"

#include "decode/DecoderCatalog.h"
#include "sim/Answer.h"

namespace testdecode {

// Supplies decoder tests with simulated captures, with ready decoder stacks for them, and with
// results in the form the reference uses. Single() builds a stack of one decoder, on which Uart(),
// Spi() and I2c() set the channels where the simulated signals lie. OfClass() then picks
// annotations out of a decode result, and Joined() turns them into one text.
capture::SampleArray Capture(sim::Pattern pattern, int rateIndex)
{
    return sim::TriggeredCapture(sim::SourceFor(pattern, std::uint8_t(rateIndex)), sim::TriggerSearchSamples, 0)
        .Samples;
}

decode::DecoderStack Single(const QString& id, std::map<QString, int> channels, std::map<QString, QVariant> options)
{
    // The braces nest from the stack to its list to its one decoder.
    return {{{id, std::move(channels), std::move(options)}}};
}

decode::DecoderStack Uart(std::map<QString, QVariant> options)
{
    return Single(QStringLiteral("uart"), {{QStringLiteral("rx"), 0}}, std::move(options));
}

decode::DecoderStack Spi()
{
    return Single(QStringLiteral("spi"),
                  {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
                  {{QStringLiteral("cs_polarity"), QStringLiteral("active-low")}});
}

decode::DecoderStack I2c()
{
    return Single(QStringLiteral("i2c"),
                  {{QStringLiteral("scl"), sim::i2c::SclChannel}, {QStringLiteral("sda"), sim::i2c::SdaChannel}});
}

std::vector<ReferenceAnnotation> OfClass(const decode::DecodeResult& result, const QString& classId)
{
    std::vector<ReferenceAnnotation> found;
    for (const decode::Annotation& a : result.annotations) {
        const decode::DecoderInfo* info = decode::FindDecoder(a.decoder);
        // An annotation whose decoder is not found is left out. value() gives an empty text for an
        // unknown class or a missing first text.
        if (info && info->annotationClasses.value(a.annotationClass) == classId)
            found.push_back({a.start, a.end, a.texts.value(0)});
    }
    return found;
}

QString Joined(const std::vector<ReferenceAnnotation>& annotations, QStringView separator)
{
    QStringList texts;
    for (const auto& a : annotations)
        texts << a.text;
    return texts.join(separator);
}

} // namespace testdecode
