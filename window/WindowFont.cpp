// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/WindowFont.h"

namespace window {

QFont RegularFont()
{
    // Liberation Sans is close enough in width for the fixed label sizes; DejaVu Sans is not.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

QFont BoldFont()
{
    QFont font = RegularFont();
    font.setBold(true);
    return font;
}

} // namespace window
