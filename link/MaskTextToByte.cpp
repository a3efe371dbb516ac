#include "link/MaskTextToByte.h"

namespace devlink {

std::uint8_t MaskTextToByte(const QString& text)
{
    std::uint8_t mask = 0;
    for (int i = 0; i < 8 && i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('1'))
            mask |= static_cast<std::uint8_t>(1u << (7 - i));
    return mask;
}

} // namespace devlink
