// SPDX-License-Identifier: GPL-3.0-or-later
// Process-id files (a port link's COMn.pid, a lock file in /run/lock): whether their process runs,
// and whether the process that wrote one still holds it.
#pragma once

#include <QString>

namespace devlink {

// The process id at the start of the file (blanks before it allowed), or 0 if there is none.
// Only a regular file is read, without waiting and only its first bytes: anyone may put a FIFO
// or a device under such a name.
long ProcessIdInFile(const QString& path);

// True while the process exists, including one that belongs to another user.
bool ProcessIsRunning(long pid);

enum class IdFile {
    Absent, // no such file, or not a regular file
    Held,   // its writer runs and holds its lock
    Left,   // nobody holds it: a pid in it proves nothing, pids are reused
};

// Whether the id file's writer still holds the exclusive lock it keeps for as long as it runs.
IdFile IdFileState(const QString& path);

} // namespace devlink
