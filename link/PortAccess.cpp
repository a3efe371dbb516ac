// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/PortAccess.h"

#include "link/LiveProcess.h"

#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace devlink {
namespace {

// The group to join, if its members may read and write the device.
QString GroupToJoin(const struct stat& node)
{
    // Both bits are required: with mode 0640 the group may read but not write, so joining it would
    // not help and no group is named.
    if ((node.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return {};
    // The lookup gives null for a group id without an entry; the check then carries no name.
    const group* entry = ::getgrgid(node.st_gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

QString LockFileOf(const QString& devicePath, const QString& lockFolder)
{
    // "/dev/pts/4" becomes "pts_4": a slash left in would point into a subfolder instead of naming
    // one file.
    QString name = devicePath.startsWith(QStringLiteral("/dev/")) ? devicePath.mid(5) : devicePath;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return lockFolder + QStringLiteral("/LCK..") + name;
}

// When stat itself failed, node is still all zero, so the group bits are missing and NoPermission
// comes without a group.
PortCheck FromErrno(int error, const struct stat& node)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case EIO: return {PortAccess::Missing, {}}; // a node without hardware behind it opens with EIO
    case EACCES:
    case EPERM: return {PortAccess::NoPermission, GroupToJoin(node)};
    case EBUSY: return {PortAccess::InUse, {}};
    default: return {PortAccess::NotSerial, {}};
    }
}

} // namespace

PortCheck CheckPort(const QString& devicePath, const QStringList& lockFolders)
{
    const QByteArray path = QFile::encodeName(devicePath);
    struct stat node {};
    if (::stat(path.constData(), &node) != 0)
        return FromErrno(errno, node);
    if (!S_ISCHR(node.st_mode))
        return {PortAccess::NotSerial, {}};
    // access judges by the real user and group ids and does not open the device.
    if (::access(path.constData(), R_OK | W_OK) != 0)
        return FromErrno(errno, node);
    for (const QString& folder : lockFolders) {
        // A lock counts only while the process it names runs, so one left by a program that ended
        // does not make the port look taken.
        if (ProcessIsRunning(ProcessIdInFile(LockFileOf(devicePath, folder))))
            return {PortAccess::InUse, {}};
    }
    return {};
}

QString LockInTheWay(const QString& devicePath, const QStringList& lockFolders)
{
    for (const QString& folder : lockFolders) {
        // Execute permission on a folder is what lets files inside it be reached, so reading and
        // writing alone are not enough.
        if (::access(QFile::encodeName(folder).constData(), R_OK | W_OK | X_OK) != 0)
            continue;
        const QString lock = LockFileOf(devicePath, folder);
        struct stat info {};
        // stat follows symbolic links, so a link to a FIFO is caught too, while a missing lock or
        // a dangling link is not in the way.
        if (::stat(QFile::encodeName(lock).constData(), &info) == 0 && !S_ISREG(info.st_mode))
            return lock;
        // The search ends at the first usable folder, whatever stands in the later ones.
        return {};
    }
    return {};
}

PortCheck ExplainFailedOpen(const QString& devicePath, bool qtSawPermissionError)
{
    // This runs first so that a port already known to be missing, denied or locked is not opened
    // at all.
    const PortCheck seen = CheckPort(devicePath);
    if (seen.Access != PortAccess::Free)
        return seen;
    const QByteArray path = QFile::encodeName(devicePath);
    struct stat node {};
    ::stat(path.constData(), &node);
    // O_NONBLOCK keeps the open from waiting for a carrier, O_NOCTTY keeps the line from becoming
    // the controlling terminal, and O_CLOEXEC keeps it out of programs started meanwhile.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FromErrno(errno, node);
    // This has to be asked before the close. Character devices such as /dev/null open without
    // error but are no terminals.
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    if (!terminal)
        return {PortAccess::NotSerial, {}};
    // It opens for us, so a refusal as denied came from a lock.
    return qtSawPermissionError ? PortCheck{PortAccess::InUse, {}} : PortCheck{};
}

QString PortCheckText(const PortCheck& check)
{
    switch (check.Access) {
    case PortAccess::Free: return {};
    case PortAccess::Missing: return QStringLiteral("nicht vorhanden");
    case PortAccess::NotSerial: return QStringLiteral("keine serielle Leitung");
    case PortAccess::NoPermission:
        return check.Group.isEmpty() ? QStringLiteral("kein Zugriff")
                                     : QStringLiteral("kein Zugriff – Gruppe %1?").arg(check.Group);
    case PortAccess::InUse: return QStringLiteral("belegt");
    }
    return {};
}

} // namespace devlink
