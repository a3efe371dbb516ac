// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the next modal dialog (the port prompt, a message box) once it is on screen.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace testsupport {

// Calls act(dialog) on the next modal widget that appears within a minute. If a check in act
// fails, every open dialog is rejected, so the test ends at once with that failure.
void OnNextModal(std::function<void(QWidget*)> act);

// The port prompt: type text and press OK, or press Cancel.
void AcceptPrompt(const QString& text);
void CancelPrompt();

} // namespace testsupport
