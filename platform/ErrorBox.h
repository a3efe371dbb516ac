// SPDX-License-Identifier: GPL-3.0-or-later
// The box that shows a failed file operation to the user.
#pragma once

#include "platform/IoError.h"

class QWidget;

namespace platform {

// Error icon, OK button, the application's display name as title, the error's message as text.
void ShowIoError(QWidget* parent, const IoError& error);

} // namespace platform
