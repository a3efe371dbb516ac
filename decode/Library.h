// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder library's one start per process, made the first time decoding is needed.
#pragma once

#include <mutex>

namespace decode {

// Starts the library on the first call; later calls return at once. It is stopped when the process
// ends, and its interpreter can stop only on the thread it started on: make the first call on the
// main thread.
void EnsureLibrary();

// Loads every installed decoder on the first call, a third of a second: from any thread once the
// library is started.
void EnsureDecodersLoaded();

// Whether EnsureLibrary has run: the program's start must not do it.
bool LibraryStarted();

// Held around every session of the library: its log goes to whoever holds it.
std::mutex& SessionMutex();

} // namespace decode
