// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/StackCheck.h"

#include "capture/CaptureState.h"
#include "decode/DecodeTexts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace decode {
namespace {

// As strtoll with base 0 reads it, the whole text; integers do not depend on the locale.
std::optional<qint64> IntegerOf(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // strtoll stops at a NUL, so a text with one inside would pass the end test below with its
    // tail unread.
    if (bytes.isEmpty() || bytes.contains('\0'))
        return std::nullopt;
    char* end = nullptr;
    // strtoll leaves errno alone on success, so an old ERANGE would make a good number look out of
    // range.
    errno = 0;
    // Base 0 goes by the prefix: 0x10 is 16, 010 is 8 and 10 is 10.
    const long long number = std::strtoll(bytes.constData(), &end, 0);
    if (end == bytes.constData() || *end != '\0' || errno == ERANGE)
        return std::nullopt;
    return qint64(number);
}

// With a point whatever the locale, as a decimal or exponent number, the whole text.
std::optional<double> DoubleOf(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // from_chars accepts a minus sign but no plus, so +1.5 would fail without this.
    if (bytes.startsWith('+'))
        bytes.remove(0, 1);
    double number = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.constData(), end, number);
    // A stop short of the end means text was left over, as in 1,5, where reading halts at the
    // comma. from_chars also accepts inf and nan, hence the isfinite test.
    if (bytes.isEmpty() || error != std::errc() || stop != end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// The default's type decides the target type. Texts go through IntegerOf and DoubleOf, because
// QVariant's own conversion reads integers in base 10 only and would refuse 0x10. An option whose
// default is neither text, integer nor double takes no value at all.
std::optional<QVariant> Typed(const OptionInfo& option, const QVariant& given)
{
    const bool text = given.typeId() == QMetaType::QString;
    switch (option.defaultValue.typeId()) {
    case QMetaType::QString: return QVariant(given.toString());
    case QMetaType::LongLong: {
        if (text) {
            const auto number = IntegerOf(given.toString());
            return number ? std::optional<QVariant>(QVariant::fromValue<qint64>(*number)) : std::nullopt;
        }
        bool ok = false;
        const qint64 number = given.toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant::fromValue<qint64>(number)) : std::nullopt;
    }
    case QMetaType::Double: {
        if (text) {
            const auto number = DoubleOf(given.toString());
            return number ? std::optional<QVariant>(*number) : std::nullopt;
        }
        bool ok = false;
        const double number = given.toDouble(&ok);
        return ok && std::isfinite(number) ? std::optional<QVariant>(number) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

// Expects value in the option's type, as Typed made it. Integers are compared as integers, because
// as doubles 9007199254740993 and 9007199254740992 would be equal; an allowed integer 1 still
// matches a value of 1.0 through the last line.
bool SameValue(const QVariant& allowed, const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return allowed.toString() == value.toString();
    if (value.typeId() == QMetaType::LongLong && allowed.typeId() == QMetaType::LongLong)
        return allowed.toLongLong() == value.toLongLong();
    return allowed.toDouble() == value.toDouble();
}

bool IsRate(const QString& id)
{
    return id.endsWith(QLatin1String("rate")) || id.endsWith(QLatin1String("freq")) || id == QLatin1String("bps");
}

// A count of bits; stop bits are a length in bit times and may be a half or none.
bool IsWordSize(const OptionInfo& option)
{
    return option.defaultValue.typeId() == QMetaType::LongLong &&
           (option.id == QLatin1String("wordsize") || option.id.endsWith(QLatin1String("_bits")));
}

// An absent id, NoChannel and a number past the last channel all count as not connected.
bool Mapped(const DecoderSetup& setup, const ChannelInfo& channel)
{
    const auto found = setup.channels.find(channel.id);
    return found != setup.channels.end() && found->second >= 0 && found->second < capture::ChannelCount;
}

std::optional<QString> ChannelFault(const DecoderSetup& setup, const DecoderInfo& info)
{
    for (const ChannelInfo& channel : info.channels)
        if (!Mapped(setup, channel))
            return Say(Said::MissingChannel, {channel.id});
    // A decoder whose channels are all optional (UART: rx, tx) needs one of them.
    const auto& optional = info.optionalChannels;
    const auto mapped = [&setup](const ChannelInfo& channel) { return Mapped(setup, channel); };
    // With at least one required channel the loop above has already secured an input, so the
    // optional ones may all stay open.
    if (info.channels.empty() && !optional.empty() && std::none_of(optional.begin(), optional.end(), mapped)) {
        QStringList ids;
        for (const ChannelInfo& channel : optional)
            ids << channel.id;
        return Say(Said::MissingChannel, {ids.join(OneOfJoin())});
    }
    return std::nullopt;
}

std::optional<QString> OptionFault(const DecoderSetup& setup, const DecoderInfo& info)
{
    // Options left out of the setup are not looked at, since the decoder's default then holds. The
    // map is ordered by id, so of several faults the one with the lowest id is reported.
    for (const auto& given : setup.options) {
        const QString& id = given.first;
        const auto option =
            std::find_if(info.options.begin(), info.options.end(), [&id](const OptionInfo& o) { return o.id == id; });
        if (option == info.options.end())
            return Say(Said::UnknownOption, {id});
        const auto value = OptionValue(*option, given.second);
        if (!value)
            return Say(Said::InvalidValue, {id, given.second.toString()});
        switch (ValueRange(*option, *value)) {
        case Range::Fits: break;
        case Range::NotPositive: return Say(Said::NotPositive, {id});
        case Range::WordSize: return Say(Said::WordSizeRange, {id, QString::number(MaxWordBits)});
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<QVariant> OptionValue(const OptionInfo& option, const QVariant& given)
{
    // Conversion comes first, so 0x8 given for an integer option matches an allowed 8. An empty
    // list allows every value of the type.
    auto value = Typed(option, given);
    if (value && !option.values.isEmpty() &&
        std::none_of(option.values.begin(), option.values.end(),
                     [&value](const QVariant& allowed) { return SameValue(allowed, *value); }))
        return std::nullopt;
    return value;
}

// Expects a value that OptionValue has already converted: a number still held as text would pass
// as Fits.
Range ValueRange(const OptionInfo& option, const QVariant& value)
{
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Double)
        return Range::Fits;
    const double number = value.toDouble();
    // An option whose default is 0 or less is not held to this, since the rule would refuse its
    // own default.
    if (IsRate(option.id) && option.defaultValue.toDouble() > 0 && number <= 0)
        return Range::NotPositive;
    if (IsWordSize(option) && (number < 1 || number > MaxWordBits))
        return Range::WordSize;
    return Range::Fits;
}

// Walks from the bottom layer up and returns the first fault; an empty stack has none. Only layer
// 0 needs channels, as the layers above read decoder output. The pointer from find is kept as
// below for the next round, so it must stay valid across another call of find.
std::optional<DecodeError> CheckStack(int stackIndex, const DecoderStack& stack, const FindFunction& find)
{
    const DecoderInfo* below = nullptr;
    for (std::size_t layer = 0; layer < stack.layers.size(); ++layer) {
        const DecoderSetup& setup = stack.layers[layer];
        const auto fault = [&](const QString& text) { return DecodeError{stackIndex, int(layer), setup.id, text}; };
        const DecoderInfo* info = find(setup.id);
        if (!info)
            return fault(Say(Said::DecoderMissing, {setup.id}));
        if (layer == 0 && !info->inputs.contains(QStringLiteral("logic")))
            return fault(Say(Said::NeedsDecoderBelow));
        if (layer == 0)
            if (const auto channel = ChannelFault(setup, *info))
                return fault(*channel);
        if (const auto option = OptionFault(setup, *info))
            return fault(*option);
        if (below && !CanStack(*below, *info))
            return fault(Say(Said::DoesNotStack, {below->id}));
        below = info;
    }
    return std::nullopt;
}

} // namespace decode
