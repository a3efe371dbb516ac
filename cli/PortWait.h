// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for the port before a capture, for rigs that power the device up with the test.
#pragma once

#include <QString>

namespace cli {

// True as soon as the device of portText looks usable, false when it does not within seconds.
bool WaitForPort(const QString& portText, int seconds);

} // namespace cli
