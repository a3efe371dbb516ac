// SPDX-License-Identifier: GPL-3.0-or-later
// A failed file operation as one English line.
#pragma once

#include "platform/IoError.h"

#include <QString>

namespace cli {

// "cannot read 'x.dat': file too short"
QString FileErrorLine(const QString& verb, const QString& path, const platform::IoError& error);

} // namespace cli
