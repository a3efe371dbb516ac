// The decoder library's one start per process, made the first time decoding is needed.
#pragma once

#include <mutex>

namespace decode {

// Starts the library and loads every installed decoder on the first call; later calls return at
// once. It is stopped when the process ends, and its interpreter can stop only on the thread it
// started on: make the first call on the main thread.
void EnsureLibrary();

// Whether EnsureLibrary has run: the program's start must not do it.
bool LibraryStarted();

// Held around every session of the library: its log goes to whoever holds it.
std::mutex& SessionMutex();

} // namespace decode
