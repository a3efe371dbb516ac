// SPDX-License-Identifier: GPL-3.0-or-later
// The named colours the program draws and writes with, as #RRGGBB, and as opaque pixels.
#pragma once

#include <QRgb>

#include <cstdint>

namespace platform {

inline constexpr QRgb Black = 0x000000;
inline constexpr QRgb Silver = 0xC0C0C0;
inline constexpr QRgb Red = 0xFF0000;
inline constexpr QRgb Lime = 0x00FF00;
inline constexpr QRgb Green = 0x008000;
inline constexpr QRgb Olive = 0x808000;
inline constexpr QRgb Yellow = 0xFFFF00;
inline constexpr QRgb Blue = 0x0000FF;
inline constexpr QRgb Aqua = 0x00FFFF;
inline constexpr QRgb Fuchsia = 0xFF00FF;
// Only for the samples that differ from a reference capture: nothing else is drawn in it.
inline constexpr QRgb Orange = 0xFF8000;

// The colour as a pixel of an opaque 32-bit image (alpha 0xFF).
constexpr std::uint32_t Opaque(QRgb colour)
{
    return colour | 0xFF000000u;
}

} // namespace platform
