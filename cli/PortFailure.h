// SPDX-License-Identifier: GPL-3.0-or-later
// Why a port did not open, as one English line: the window's reasons are German.
#pragma once

#include "link/RS232.h"

#include <QString>

namespace cli {

// After link.OpenPort gave 0: "COM7 (/dev/ttyS6): missing".
QString PortOpenFailure(const devlink::RS232& link, const QString& portText);

} // namespace cli
