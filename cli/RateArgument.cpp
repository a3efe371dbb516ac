// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RateArgument.h"

#include "capture/SampleRates.h"

namespace cli {
namespace {

// "1 µs" and "1us" alike: no spaces, "u" for the micro sign, lower case.
QString Folded(QString text)
{
    text.remove(QLatin1Char(' '));
    text.replace(QChar(0x00B5), QLatin1Char('u'));
    text.replace(QChar(0x03BC), QLatin1Char('u'));
    return text.toLower();
}

} // namespace

std::optional<int> RateIndexForArgument(const QString& text)
{
    const QString wanted = Folded(text);
    const QStringList texts = capture::SampleRateTexts();
    for (int index = 0; index < texts.size(); ++index) {
        if (Folded(texts[index]) == wanted)
            return index;
    }
    return std::nullopt;
}

} // namespace cli
