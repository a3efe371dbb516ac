// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SerialNode.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace devlink {
namespace {

// Pseudo-terminal slaves have no entry under /sys/dev/char.
constexpr unsigned FirstPtyMajor = 136;
constexpr unsigned LastPtyMajor = 143;

bool IsPtyMajor(unsigned major)
{
    return major >= FirstPtyMajor && major <= LastPtyMajor;
}

} // namespace

bool IsPseudoTerminal(const QString& devicePath)
{
    struct stat node {};
    return ::stat(QFile::encodeName(devicePath).constData(), &node) == 0 && S_ISCHR(node.st_mode) &&
           IsPtyMajor(::major(node.st_rdev));
}

bool IsSerialNode(const QString& devicePath)
{
    struct stat node {};
    // stat follows symbolic links, so a link to a terminal is judged by the node it points at. A
    // path that cannot be examined counts as no serial node.
    if (::stat(QFile::encodeName(devicePath).constData(), &node) != 0 || !S_ISCHR(node.st_mode))
        return false;
    const unsigned major = ::major(node.st_rdev);
    // Pseudo-terminals are accepted before the sysfs lookup, which would find no entry for their
    // numbers and turn them away.
    if (IsPtyMajor(major))
        return true;
    const QString entry = QStringLiteral("/sys/dev/char/%1:%2").arg(major).arg(::minor(node.st_rdev));
    if (!QFileInfo::exists(QStringLiteral("/sys/dev/char")))
        return true;
    // The subsystem link is resolved to its target. With no such link the canonical path is empty,
    // so the device is refused.
    return QFileInfo(entry + QStringLiteral("/subsystem")).canonicalFilePath().endsWith(QStringLiteral("/class/tty"));
}

} // namespace devlink
