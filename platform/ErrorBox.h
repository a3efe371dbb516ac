// SPDX-License-Identifier: GPL-3.0-or-later
// The box that shows a failed file operation to the user.
#pragma once

#include "platform/IoError.h"

class QString;
class QWidget;

namespace platform {

// Error icon, OK button, the application's display name as title, the error's message as text.
void ShowIoError(QWidget* parent, const IoError& error);
// The same box with a text of its own.
void ShowErrorText(QWidget* parent, const QString& text);

} // namespace platform
