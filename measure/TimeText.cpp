// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/TimeText.h"

#include <array>
#include <cmath>
#include <span>

namespace measure {
namespace {

struct Unit {
    double Scale; // of the base unit
    const char16_t* Name;
};

constexpr std::array<Unit, 3> TimeUnits{{{1, u"µs"}, {1e3, u"ms"}, {1e6, u"s"}}};
constexpr std::array<Unit, 3> FrequencyUnits{{{1, u"Hz"}, {1e3, u"kHz"}, {1e6, u"MHz"}}};

// Rounded to `decimals`, trailing zeros dropped, decimal comma, a real minus sign.
QString DecimalText(double value, int decimals)
{
    QString text = QString::number(std::abs(value), 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    if (value < 0 && text != QLatin1String("0"))
        text.prepend(QChar(0x2212));
    return text;
}

QString WithUnit(double value, std::span<const Unit> units)
{
    constexpr int Decimals = 3;
    std::size_t k = 0;
    // Decided on the rounded number, so 999.9996 µs reads "1 ms" and not "1000 µs".
    const auto rounded = [&](std::size_t unit) {
        const double factor = std::pow(10.0, Decimals);
        return std::round(std::abs(value) / units[unit].Scale * factor) / factor;
    };
    while (k + 1 < units.size() && rounded(k) >= 1000)
        ++k;
    return DecimalText(value / units[k].Scale, Decimals) + QLatin1Char(' ') + QString::fromUtf16(units[k].Name);
}

template <typename Format>
QString OrDash(std::optional<double> value, Format format)
{
    return value ? format(*value) : QString(NoValue);
}

} // namespace

QString TimeText(double micros)
{
    return WithUnit(micros, TimeUnits);
}

QString FrequencyText(double hertz)
{
    return WithUnit(hertz, FrequencyUnits);
}

QString PercentText(double percent)
{
    return DecimalText(percent, 1) + QStringLiteral(" %");
}

QString FrequencyText(std::optional<double> hertz)
{
    return OrDash(hertz, [](double v) { return FrequencyText(v); });
}

QString PercentText(std::optional<double> percent)
{
    return OrDash(percent, [](double v) { return PercentText(v); });
}

} // namespace measure
