// SPDX-License-Identifier: GPL-3.0-or-later
// What the window benchmarks' child processes share: the moment a window is first on screen,
// and CPU time per key-driven repaint.
#pragma once

#include <functional>

class QWidget;

namespace benchprobe {

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process, so a parent can subtract.
long long MonotonicNs();
// CPU time of all threads of this process, in nanoseconds.
long long ProcessCpuNs();

// Shows the window and returns once it is exposed and its first frame has been painted.
void ShowAndWait(QWidget* window);

// Steps taken before the timed ones of each batch, to fill caches and build what is built lazily.
inline constexpr int WarmUpSteps = 20;

// Serves batches of key steps until stdin ends: for each line read, calls prepare (if given), sends
// WarmUpSteps untimed key presses of key to target, prints "go", then sends steps timed ones, each
// time waiting until painted has been painted, and prints "cpu_ns_per_step wall_ns_per_step". A
// parent can so take turns between two windows kept alive, without their start-up in between.
// Call it from the top of the event loop, not from an event: a repaint queued behind that event
// would never come.
void ServeKeySteps(QWidget* target, QWidget* painted, int key, int steps, const std::function<void()>& prepare = {});

} // namespace benchprobe
