// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/MaskTextToByte.h"

#include "capture/CaptureState.h"

#include <algorithm>

namespace devlink {

// Converts mask text to a byte without judging it, while a separate strict test tells a real mask
// from text that would merely convert to something.
std::uint8_t MaskTextToByte(const QString& text)
{
    std::uint8_t mask = 0;
    // With eight channels "101" sets bits 7 and 5, giving 0xA0.
    for (int i = 0; i < capture::ChannelCount && i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('1'))
            mask |= static_cast<std::uint8_t>(1u << (capture::ChannelCount - 1 - i));
    return mask;
}

bool IsBinaryMaskText(const QString& text)
{
    return text.size() == capture::ChannelCount &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u'1'; });
}

} // namespace devlink
