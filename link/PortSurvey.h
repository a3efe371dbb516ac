// SPDX-License-Identifier: GPL-3.0-or-later
// The serial devices of this host as the prompt lists them: the system's list, the port links
// and /dev/serial/by-id, each device checked without being opened.
#pragma once

#include "link/PortChoices.h"

namespace devlink {

inline const QString ByIdFolder = QStringLiteral("/dev/serial/by-id");

PortSurvey SurveyPorts();

} // namespace devlink
