// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Cp1252.h"

namespace platform {
namespace {

// 0x80..0x9F; everything else equals its Latin-1 code point.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar Cp1252ToUnicode(std::uint8_t byte)
{
    // Only this range needs the table: 0x80 becomes index 0, U+20AC, while 0xE4 passes through as
    // U+00E4.
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(High[byte - 0x80]);
    return QChar(char16_t(byte));
}

QString FromCp1252(QByteArrayView text)
{
    QString result;
    // One byte gives exactly one UTF-16 unit, so the reservation is exact and positions in both
    // texts agree.
    result.reserve(text.size());
    for (char c : text)
        result.append(Cp1252ToUnicode(static_cast<std::uint8_t>(c)));
    return result;
}

} // namespace platform
