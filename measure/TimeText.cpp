// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/TimeText.h"

#include <array>
#include <cstdlib>
#include <span>

namespace measure {
namespace {

struct Unit {
    std::int64_t Scale; // of the base unit
    const char16_t* Name;
};

constexpr std::array<Unit, 3> TimeUnits{{{1, u"µs"}, {1'000, u"ms"}, {1'000'000, u"s"}}};
constexpr std::array<Unit, 3> FrequencyUnits{{{1, u"Hz"}, {1'000, u"kHz"}, {1'000'000, u"MHz"}}};

std::int64_t PowerOfTen(int decimals)
{
    std::int64_t power = 1;
    for (int i = 0; i < decimals; ++i)
        power *= 10;
    return power;
}

// The magnitude of value / scale in units of the last decimal, an exact half rounded up.
std::int64_t RoundedMagnitude(Fraction value, std::int64_t scale, int decimals)
{
    const std::int64_t denominator = value.Denominator * scale;
    return (2 * std::llabs(value.Numerator) * PowerOfTen(decimals) + denominator) / (2 * denominator);
}

// Decimal comma, trailing zeros dropped, a real minus sign unless the rounded number is 0.
QString DecimalText(Fraction value, std::int64_t scale, int decimals)
{
    const std::int64_t rounded = RoundedMagnitude(value, scale, decimals);
    const std::int64_t power = PowerOfTen(decimals);
    QString text = QString::number(rounded / power);
    QString fraction = QStringLiteral("%1").arg(rounded % power, decimals, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char(',') + fraction;
    if (value.Numerator < 0 && rounded != 0)
        text.prepend(QChar(0x2212));
    return text;
}

QString WithUnit(Fraction value, std::span<const Unit> units)
{
    constexpr int Decimals = 3;
    std::size_t k = 0;
    // Decided on the rounded number, so 999.9996 µs reads "1 ms" and not "1000 µs".
    while (k + 1 < units.size() && RoundedMagnitude(value, units[k].Scale, Decimals) >= 1000 * PowerOfTen(Decimals))
        ++k;
    return DecimalText(value, units[k].Scale, Decimals) + QLatin1Char(' ') + QString::fromUtf16(units[k].Name);
}

template <typename Format>
QString OrDash(std::optional<Fraction> value, Format format)
{
    return value ? format(*value) : QString(NoValue);
}

} // namespace

QString TimeText(Fraction micros)
{
    return WithUnit(micros, TimeUnits);
}

QString FrequencyText(Fraction hertz)
{
    return WithUnit(hertz, FrequencyUnits);
}

QString PercentText(Fraction percent)
{
    return DecimalText(percent, 1, 1) + QStringLiteral(" %");
}

QString FrequencyText(std::optional<Fraction> hertz)
{
    return OrDash(hertz, [](Fraction v) { return FrequencyText(v); });
}

QString PercentText(std::optional<Fraction> percent)
{
    return OrDash(percent, [](Fraction v) { return PercentText(v); });
}

} // namespace measure
