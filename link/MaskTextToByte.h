// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger-mask text: whether it is one, and the byte sent to the device.
#pragma once

#include <QString>

#include <cstdint>

namespace devlink {

// Character i (1..8) of the text sets bit 8 - i when it is "1"; anything else, and positions past
// the end of a shorter text, leave their bit 0.
std::uint8_t MaskTextToByte(const QString& text);

// Whether the text is a mask: eight places, each "0" or "1".
bool IsBinaryMaskText(const QString& text);

} // namespace devlink
