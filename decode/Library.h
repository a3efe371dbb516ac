// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder library's one start and one end in a process, both made explicitly by its main (the
// decoder process's, or a test's), and the log lines a session collects.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace decode {

// Starts the library, sets its log callback, loads every installed decoder and hands them to
// InstalledDecoders. Nothing when it started, else why not. Call it once, on the main thread: the
// embedded interpreter may start only once per process and stops on the thread it started on.
std::optional<QString> StartLibrary();

// Ends the library when it was started; nothing, or the library's complaint. Write results out
// first: with some decoders (parallel, graycode) the library's interpreter aborts the process here.
std::optional<QString> EndLibrary();

bool LibraryStarted();

// While one lives, the library's error lines go into its lines. One at a time: it holds the lock
// every session of the library runs under.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<QString> Lines() const;

private:
    std::vector<QString> Collected;
};

} // namespace decode
