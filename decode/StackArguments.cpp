// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/StackArguments.h"

#include "capture/CaptureState.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace decode {
namespace {

// Translates between decoder stacks and their one-line text form. Reading goes from
// StacksFromArguments, which splits at commas, to LayerFromText, which splits at colons and sorts
// each key into channel or option; a variant carries either the value or a fault text, and the
// first fault ends the reading. Writing goes through StackArgument, LayerArgument and ValueText. A
// channel may be given as CH3, d3 or 3, all read as 3, while a digit at or above ChannelCount is
// refused.
std::optional<int> ChannelNumber(const QString& text)
{
    static const QRegularExpression channel(QStringLiteral("\\A(?:CH|D)?([0-9])\\z"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = channel.match(text);
    if (!match.hasMatch() || match.captured(1).toInt() >= capture::ChannelCount)
        return std::nullopt;
    return match.captured(1).toInt();
}

bool HasChannel(const DecoderInfo& info, const QString& id)
{
    const auto named = [&](const ChannelInfo& channel) { return channel.id == id; };
    return std::any_of(info.channels.begin(), info.channels.end(), named) ||
           std::any_of(info.optionalChannels.begin(), info.optionalChannels.end(), named);
}

// The pointer leads into info.options and lasts only as long as that list is unchanged.
const OptionInfo* FindOption(const DecoderInfo& info, const QString& id)
{
    const auto found = std::find_if(info.options.begin(), info.options.end(),
                                    [&](const OptionInfo& option) { return option.id == id; });
    return found == info.options.end() ? nullptr : &*found;
}

// The value in the option's type, or the fault.
std::variant<QVariant, QString> OptionFromText(const OptionInfo& option, const QString& decoder, const QString& text)
{
    // OptionValue settles the type and the allowed list first, then ValueRange judges the typed
    // value: 0x10 for an integer option arrives there as 16.
    const auto value = OptionValue(option, text);
    if (!value) {
        QStringList allowed;
        for (const QVariant& v : option.values)
            allowed << v.toString();
        const QString list = allowed.isEmpty() ? QString() : QStringLiteral(" (one of %1)").arg(allowed.join(u", "));
        return QStringLiteral("invalid value for %1 of %2: '%3'%4").arg(option.id, decoder, text, list);
    }
    switch (ValueRange(option, *value)) {
    case Range::Fits: return *value;
    case Range::NotPositive: return QStringLiteral("%1 of %2 must be above 0, not '%3'").arg(option.id, decoder, text);
    case Range::WordSize:
        return QStringLiteral("%1 of %2 must be 1 ... %3, not '%4'").arg(option.id, decoder).arg(MaxWordBits).arg(text);
    }
    return *value;
}

// One layer "id:key=value:key=value"; its setup, or the fault.
std::variant<DecoderSetup, QString> LayerFromText(const QString& text, bool bottom, const FindFunction& find)
{
    // The split keeps empty parts, so first() exists even for an empty text, and a doubled or
    // trailing colon gives an empty part that fails the key=value test below.
    const QStringList parts = text.split(u':');
    DecoderSetup setup;
    setup.id = parts.first();
    const DecoderInfo* info = find(setup.id);
    if (!info)
        return QStringLiteral("no decoder '%1' is installed").arg(setup.id);
    if (bottom && !info->inputs.contains(QStringLiteral("logic")))
        return QStringLiteral("%1 needs a decoder below it").arg(setup.id);
    for (const QString& part : parts.mid(1)) {
        // Only the first equals sign separates, so a value may hold more of them. Position 0 would
        // mean an empty key and is refused like a missing sign.
        const qsizetype equals = part.indexOf(u'=');
        if (equals <= 0)
            return QStringLiteral("'%1' in '%2' is not key=value").arg(part, text);
        const QString key = part.left(equals);
        const QString value = part.mid(equals + 1);
        // Channels are tried before options, so a channel id wins over an equal option id. A key
        // given twice keeps its last value.
        if (HasChannel(*info, key)) {
            const auto channel = ChannelNumber(value);
            if (!channel)
                return QStringLiteral("channel %1 of %2 wants CH0 ... CH%4, not '%3'")
                    .arg(key, setup.id, value, QString::number(capture::ChannelCount - 1));
            setup.channels[key] = *channel;
        } else if (const OptionInfo* option = FindOption(*info, key)) {
            auto typed = OptionFromText(*option, setup.id, value);
            if (const auto* fault = std::get_if<QString>(&typed))
                return *fault;
            setup.options[key] = std::get<QVariant>(typed);
        } else {
            return QStringLiteral("%1 has no channel or option '%2'").arg(setup.id, key);
        }
    }
    return setup;
}

// An option's value as the parser reads it back into the option's type.
QString ValueText(const QVariant& value)
{
    // The shortest form that reads back to the same double: 0.1 stays 0.1 and 2.0 becomes 2, which
    // is still read as a double since the type comes from the option's default.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

QString LayerArgument(const DecoderSetup& setup)
{
    QString text = setup.id;
    // Both maps iterate in key order, so equal setups give equal text.
    for (const auto& [id, channel] : setup.channels)
        if (channel >= 0 && channel < capture::ChannelCount)
            text += QStringLiteral(":%1=CH%2").arg(id).arg(channel);
    for (const auto& [id, value] : setup.options) {
        const QString valueText = ValueText(value);
        // The syntax has no quoting: such a value would split the argument, and is left out.
        if (!valueText.contains(u':') && !valueText.contains(u','))
            text += QStringLiteral(":%1=%2").arg(id, valueText);
    }
    return text;
}

} // namespace

std::variant<DecodeConfig, QString> StacksFromArguments(const QStringList& arguments, const FindFunction& find)
{
    DecodeConfig config;
    for (const QString& argument : arguments) {
        DecoderStack stack;
        for (const QString& layerText : argument.split(u',')) {
            // The stack is still empty at its first layer, which marks that one as the bottom.
            // Required channels and the fit between layers are not tested here; CheckStack does
            // that.
            auto layer = LayerFromText(layerText, stack.layers.empty(), find);
            if (const auto* fault = std::get_if<QString>(&layer))
                return *fault;
            stack.layers.push_back(std::get<DecoderSetup>(std::move(layer)));
        }
        config.push_back(std::move(stack));
    }
    return config;
}

QString StackArgument(const DecoderStack& stack)
{
    QStringList layers;
    for (const DecoderSetup& setup : stack.layers)
        layers << LayerArgument(setup);
    return layers.join(u',');
}

} // namespace decode
