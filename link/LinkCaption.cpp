// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkCaption.h"

namespace devlink {

QString LinkCaption(const QString& caption, const std::optional<QString>& portText)
{
    static const QString Connected = QStringLiteral(" <=> ");
    static const QString Disconnected = QStringLiteral(" | disconnected");
    // Without the marker indexOf gives -1, and left(-1) returns the whole caption. "Scope <=> X"
    // is cut to "Scope", so repeated calls do not pile up states.
    QString title = caption.left(caption.indexOf(Connected));
    if (title.endsWith(Disconnected))
        title.chop(Disconnected.size());
    if (portText)
        return title + Connected + *portText;
    return title + Disconnected;
}

} // namespace devlink
