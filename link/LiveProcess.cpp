// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LiveProcess.h"

#include <QFile>

#include <signal.h>

#include <cerrno>

namespace devlink {

long ProcessIdInFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray first = file.read(64).simplified().split(' ').value(0);
    bool ok = false;
    const long pid = first.toLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool ProcessIsRunning(long pid)
{
    if (pid <= 0 || pid != static_cast<pid_t>(pid))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace devlink
