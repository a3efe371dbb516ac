// SPDX-License-Identifier: GPL-3.0-or-later
// Waits on the event loop: what a test waits for is seen as soon as the event that brings it has
// been handled, instead of at the next turn of a sleeping poll.
#pragma once

#include <functional>

namespace testsupport {

// Handles events until done() holds; false if it still does not after timeoutMs.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// Handles every event already queued, and what those queue in turn, so that whatever a step
// was going to show (a box, a focus change, a paint) has come by the time this returns.
void SettleEvents();

} // namespace testsupport
