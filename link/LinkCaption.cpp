// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkCaption.h"

namespace devlink {

QString LinkCaption(const QString& caption, const std::optional<QString>& portText)
{
    static const QString Connected = QStringLiteral(" <=> ");
    const QString title = caption.left(caption.indexOf(Connected));
    if (portText)
        return title + Connected + *portText;
    return title + QStringLiteral(" | disconnected");
}

} // namespace devlink
