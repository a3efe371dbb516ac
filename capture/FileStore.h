// SPDX-License-Identifier: GPL-3.0-or-later
// Storing a file of any format (sampling file, exports, pictures, tables) so that a failure leaves
// the old file as it was and a link planted by another user is never written through.
#pragma once

#include "platform/IoError.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace capture {

// Writes content to a temporary file beside the target and renames it over the target. A target
// that exists and is not a regular file, or has no write permission bits, is refused (access
// denied) for every user. Links on the way are followed only where the kernel's rule for links in
// shared folders would allow it, whatever that rule's setting here: a link in a world-writable
// folder with the sticky bit counts only when the user or the folder's owner owns it. A link that
// leads nowhere is refused. A refused store changes nothing.
std::optional<platform::IoError> StoreFile(const QString& path, const QByteArray& content);

} // namespace capture
