// SPDX-License-Identifier: GPL-3.0-or-later
// A main window for tests that need no device.
#pragma once

#include "window/Unit1.h"

#include <functional>
#include <memory>

namespace testsupport {

// A test program run by hand, outside CTest's environment, keeps no capture in the user's history
// unless QUELVARIN_KEEP says otherwise.
void KeepNothingUnlessAsked();

// Shown and exposed, on a port that does not exist, so it comes up disconnected at once; null if
// it was not exposed. Set XDG_CONFIG_HOME to a folder of the test's own first.
std::unique_ptr<TForm1> OpenDisconnectedWindow();

// Changes part of the window's capture (samples, trigger, rate) and sets it as a whole, as a
// finished run or a loaded file does.
void EditRecording(TForm1& form, const std::function<void(capture::Recording&)>& change);

} // namespace testsupport
