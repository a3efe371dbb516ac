// SPDX-License-Identifier: GPL-3.0-or-later
// Process-id files (a port link's COMn.pid, a lock file in /run/lock) and whether their process runs.
#pragma once

#include <QString>

namespace devlink {

// The process id at the start of the file (blanks before it allowed), or 0 if there is none.
long ProcessIdInFile(const QString& path);

// True while the process exists, including one that belongs to another user.
bool ProcessIsRunning(long pid);

} // namespace devlink
