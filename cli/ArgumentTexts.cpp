// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentTexts.h"

#include "capture/CaptureState.h"

#include <QRegularExpression>

namespace cli {
namespace {

// "%%", or a number field with its zero flag and width.
const QRegularExpression& PercentField()
{
    // Group 1 is set for '%%' alone; for a field, group 2 holds the zero flag and group 3 the
    // width. '%03d' gives 0 and 3, '%d' leaves both empty, and '%12d' does not match, as the width
    // is one digit.
    static const QRegularExpression field(QStringLiteral("%(?:(%)|(0?)([1-9]?)d)"));
    return field;
}

} // namespace

std::optional<OutputStyle> OutputStyleFor(const QString& text)
{
    if (text == QLatin1String("text"))
        return OutputStyle::Text;
    if (text == QLatin1String("csv"))
        return OutputStyle::Csv;
    if (text == QLatin1String("json"))
        return OutputStyle::Json;
    return std::nullopt;
}

std::optional<interchange::StoreFormat> StoreFormatNamed(const QString& text)
{
    // The text becomes the extension of a made-up file name below, so it must not bring a dot or
    // slash of its own: 'a.vcd' is no format name.
    if (text.isEmpty() || text.contains(u'.') || text.contains(u'/'))
        return std::nullopt;
    const auto format = interchange::FormatOfExtension(QStringLiteral("x.") + text);
    // Png is known by its extension but not accepted as a format name here.
    if (format == interchange::StoreFormat::Png)
        return std::nullopt;
    return format;
}

std::optional<std::uint8_t> ChannelsFromText(const QString& text)
{
    // Anchored at both ends so that the whole part must fit; an empty part, as in '0,,2' or an
    // empty text, fails too.
    static const QRegularExpression item(QStringLiteral("\\A([0-7])(?:-([0-7]))?\\z"));
    std::uint8_t channels = 0;
    for (const QString& part : text.split(u',')) {
        const QRegularExpressionMatch match = item.match(part);
        if (!match.hasMatch())
            return std::nullopt;
        const int first = match.captured(1).toInt();
        const int last = match.hasCaptured(2) ? match.captured(2).toInt() : first;
        if (last < first)
            return std::nullopt;
        // Parts are joined bit by bit, so repeated or overlapping ones do no harm: 2-4,3-5 gives
        // the same as 2-5.
        for (int channel = first; channel <= last; ++channel)
            channels |= std::uint8_t(1U << channel);
    }
    return channels;
}

bool IsNumberedName(const QString& pattern)
{
    int fields = 0;
    qsizetype percents = 0;
    QRegularExpressionMatchIterator found = PercentField().globalMatch(pattern);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        // Adds up the percent signs the matches account for. In '100%-%d' the field covers one of
        // two, so the totals differ and the name is refused.
        percents += match.hasCaptured(1) ? 2 : 1;
        if (!match.hasCaptured(1))
            ++fields;
    }
    return fields == 1 && percents == pattern.count(u'%');
}

QString NumberedName(const QString& pattern, int n)
{
    // Copies the text between matches unchanged and replaces each match; at marks the end of what
    // is done. 'img%03d.csv' with 7 becomes 'img007.csv'.
    QString name;
    qsizetype at = 0;
    QRegularExpressionMatchIterator found = PercentField().globalMatch(pattern);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        name += pattern.mid(at, match.capturedStart() - at);
        if (match.hasCaptured(1)) {
            name += u'%';
        } else {
            const int width = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
            const QChar fill = match.captured(2).isEmpty() ? u' ' : u'0';
            // The width is a minimum: 1234 in a '%03d' field keeps its four digits.
            name += QStringLiteral("%1").arg(n, width, 10, fill);
        }
        at = match.capturedEnd();
    }
    return name + pattern.mid(at);
}

} // namespace cli
