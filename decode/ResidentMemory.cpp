// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/ResidentMemory.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace decode {

std::int64_t ResidentBytes(pid_t pid)
{
    // The second field of statm counts resident pages.
    QFile statm(pid ? QStringLiteral("/proc/%1/statm").arg(pid) : QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.read(256).split(' ');
    if (fields.size() < 2)
        return 0;
    return fields[1].toLongLong() * std::int64_t(::sysconf(_SC_PAGESIZE));
}

} // namespace decode
