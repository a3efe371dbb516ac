// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortText.h"

#include <QRegularExpression>
#include <QStringList>

namespace devlink {

// Cuts a typed port text into name and settings and reads each half on its own. The split rejects
// nothing, so NameRunsOn has to be given the uncut text to tell whether characters would be lost.
// TypedPortName takes the prefix off again, after which ComPortNumber can judge the name. For
// device paths the split asks ReadsAsLineSettings, which builds on ParseLineSettings, whether the
// last colon belongs to the path.
PortTextParts SplitPortText(const QString& text)
{
    if (text.startsWith(QLatin1Char('/'))) {
        // Settings never hold a colon, so only the last colon can start them.
        const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
        // "/dev/ttyUSB0:9600" is cut at the colon, but a path ending in ":1.0" stays whole, since
        // "1.0" is no baud rate.
        if (colon >= 0 && ReadsAsLineSettings(text.mid(colon + 1)))
            return {text.left(colon), text.mid(colon + 1)};
        return {text, QString()};
    }
    if (text.indexOf(QLatin1Char(':')) == 4)
        return {text.left(4), text.mid(5)};
    // "COM12:9600" gives "COM12" and "9600": the character at index 5 is dropped as the separator.
    return {DevicePrefix + text.left(5), text.mid(6)};
}

QString TypedPortName(const QString& portName)
{
    // A name without the prefix passes unchanged, so short names such as "COM6" can be given too.
    return portName.startsWith(DevicePrefix) ? portName.mid(DevicePrefix.size()) : portName;
}

bool NameRunsOn(const QString& text)
{
    if (text.startsWith(QLatin1Char('/')) || text.indexOf(QLatin1Char(':')) == 4)
        return false;
    // The size test comes first because at(5) needs a sixth character; "COM12" alone does not run
    // on.
    return text.size() > 5 && text.at(5) != QLatin1Char(':');
}

std::optional<int> ComPortNumber(const QString& name)
{
    // Anchored as a whole: "$" alone would also accept a name with a newline after it.
    static const QRegularExpression comName(QRegularExpression::anchoredPattern(QStringLiteral("COM([1-9][0-9]?)")),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comName.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern allows one or two digits, so the conversion cannot fail or overflow.
    return match.captured(1).toInt();
}

namespace {

std::optional<int> PositiveNumber(const QString& field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    // Text that is no number, or too large for an int, clears ok; zero and negative values are
    // refused here as well.
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

std::optional<ParityMode> ParityFrom(const QString& field)
{
    if (field.size() != 1)
        return std::nullopt;
    switch (field.at(0).toUpper().unicode()) {
    case 'N': return ParityMode::None;
    case 'E': return ParityMode::Even;
    case 'O': return ParityMode::Odd;
    case 'M': return ParityMode::Mark;
    case 'S': return ParityMode::Space;
    default: return std::nullopt;
    }
}

std::optional<int> DataBitsFrom(const QString& field)
{
    const std::optional<int> bits = PositiveNumber(field);
    // Nine data bits and more, or fewer than five, count as not understood.
    if (bits && *bits >= 5 && *bits <= 8)
        return bits;
    return std::nullopt;
}

std::optional<StopBitCount> StopBitsFrom(const QString& field)
{
    if (field == QLatin1String("1"))
        return StopBitCount::One;
    if (field == QLatin1String("1.5"))
        return StopBitCount::OneAndHalf;
    if (field == QLatin1String("2"))
        return StopBitCount::Two;
    return std::nullopt;
}

} // namespace

LineSettings ParseLineSettings(const QString& settings)
{
    const QStringList fields = settings.split(QLatin1Char(','));
    // A missing field reads as empty, which none of the readers below accepts, so it ends up as
    // nullopt.
    const auto field = [&fields](int i) { return i < fields.size() ? fields.at(i).trimmed() : QString(); };
    return {PositiveNumber(field(0)), ParityFrom(field(1)), DataBitsFrom(field(2)), StopBitsFrom(field(3))};
}

bool ReadsAsLineSettings(const QString& settings)
{
    const QStringList fields = settings.split(QLatin1Char(','));
    // This has to come before the loop, which indexes the four results in read by field number.
    if (fields.size() > 4)
        return false;
    const LineSettings parsed = ParseLineSettings(settings);
    const bool read[] = {parsed.BaudRate.has_value(), parsed.Parity.has_value(), parsed.DataBits.has_value(),
                         parsed.StopBits.has_value()};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // A blank field is fine, an unknown one is not: "9600,,8" passes and "9600,X" fails. An
        // empty text is one blank field and passes.
        if (!read[i] && !fields.at(i).trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace devlink
