// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/RadixTexts.h"

#include "decode/DecoderCatalog.h"

#include <QRegularExpression>

#include <algorithm>

namespace decode {
namespace {

// Rewrites trailing hex values for display. InRadixes picks the annotations whose layer asks for
// another radix, InRadix cuts the digits off each text, and ValueInRadix formats the number; an
// empty answer from it leaves the text as it is. Binary keeps the width of the hex digits, so 3C
// becomes 00111100. In ASCII, 41 becomes A, 0A becomes [0A], and values from 100 hex up stay
// unchanged.
QString ValueInRadix(quint64 value, int hexDigits, Radix radix)
{
    switch (radix) {
    case Radix::Hex: break;
    case Radix::Decimal: return QString::number(value);
    case Radix::Binary: return QString::number(value, 2).rightJustified(hexDigits * 4, u'0');
    case Radix::Ascii:
        if (value >= 0x20 && value < 0x7f)
            return QString(QChar(char16_t(value)));
        if (value < 0x100)
            return QStringLiteral("[%1]").arg(value, 2, 16, QChar(u'0')).toUpper();
        break;
    }
    return {};
}

bool IsDataClass(const DecoderInfo* info, int annotationClass)
{
    return info && info->annotationClasses.value(annotationClass).contains(QStringLiteral("data"));
}

} // namespace

QStringList RadixNames()
{
    return {QStringLiteral("Hex"), QStringLiteral("Dezimal"), QStringLiteral("Binär"), QStringLiteral("ASCII")};
}

bool HasOwnFormat(const QString& decoder)
{
    const DecoderInfo* info = FindDecoder(decoder);
    return info && std::any_of(info->options.begin(), info->options.end(),
                               [](const OptionInfo& o) { return o.id == u"format"; });
}

QString InRadix(const QString& text, Radix radix)
{
    // Sixteen digits are the most a quint64 holds. The digits must follow whitespace or the start
    // of the text, so 0x3C is not touched.
    static const QRegularExpression trailingHex(QStringLiteral("(^|\\s)([0-9A-Fa-f]{1,16})$"));
    const QRegularExpressionMatch match = trailingHex.match(text);
    if (radix == Radix::Hex || !match.hasMatch())
        return text;
    const QString digits = match.captured(2);
    const QString shown = ValueInRadix(digits.toULongLong(nullptr, 16), int(digits.size()), radix);
    return shown.isEmpty() ? text : text.left(match.capturedStart(2)) + shown;
}

DecodeResult InRadixes(DecodeResult result, const DecodeConfig& config)
{
    for (Annotation& a : result.annotations) {
        // A negative index turns huge as size_t and is skipped like one past the end.
        if (std::size_t(a.stack) >= config.size() || std::size_t(a.layer) >= config[a.stack].layers.size())
            continue;
        const DecoderSetup& setup = config[std::size_t(a.stack)].layers[std::size_t(a.layer)];
        // Indices can also fit a configuration the result was not made with, so the decoder id
        // must match too.
        if (setup.shownAs == Radix::Hex || setup.id != a.decoder || HasOwnFormat(a.decoder) ||
            !IsDataClass(FindDecoder(a.decoder), a.annotationClass))
            continue;
        for (QString& text : a.texts)
            text = InRadix(text, setup.shownAs);
    }
    return result;
}

} // namespace decode
