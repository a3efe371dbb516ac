// SPDX-License-Identifier: GPL-3.0-or-later
// The window caption that says whether the link to the device is up.
#pragma once

#include <QString>

#include <optional>

namespace devlink {

// "<title> <=> <port text>" while connected, "<title> | disconnected" without a port text. A
// caption that already tells the link's state has that part replaced, so a lost line reads as
// disconnected and a reconnected one as at start.
QString LinkCaption(const QString& caption, const std::optional<QString>& portText);

} // namespace devlink
