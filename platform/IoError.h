// SPDX-License-Identifier: GPL-3.0-or-later
// The run time's numbered input/output errors: their German texts, the message for a failure,
// and how the host's error numbers map onto them.
#pragma once

#include <QString>

namespace platform {

inline constexpr int IoFileNotFound = 2;
inline constexpr int IoInvalidFileName = 3;
inline constexpr int IoTooManyOpenFiles = 4;
inline constexpr int IoAccessDenied = 5;
inline constexpr int IoReadPastEnd = 100;
inline constexpr int IoDiskFull = 101;
inline constexpr int IoInvalidNumber = 106;

// A failed file operation as the user sees it: a run-time code, or a host error number that has
// no run-time equivalent (host numbers overlap the run-time codes, EIO is 5).
struct IoError {
    int code = 0;
    bool hostNumber = false;

    friend bool operator==(const IoError&, const IoError&) = default;
};

// The run time's text for a code; "I/O-Fehler n" for a code without a text of its own.
QString IoErrorText(int code);

// A full stop is added when the text is not empty and its last character sorts after '.'.
QString WithFullStop(const QString& text);

// The text of the error box: the error's text with the full-stop rule applied.
QString IoErrorMessage(const IoError& error);

// errno after a failed open, read, write or rename, mapped onto the run-time codes.
IoError IoErrorFromErrno(int hostErrno);

} // namespace platform
