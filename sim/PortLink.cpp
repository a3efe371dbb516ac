// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/PortLink.h"

#include "link/LiveProcess.h"
#include "link/PortDevice.h"
#include "link/PortLinks.h"
#include "link/PortText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {
namespace {

bool IsSymlink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

// The id file, opened and locked before anything is written to it; -1 if another run holds it or
// it cannot be made. Never a FIFO or a device that stands under its name.
int LockedIdFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode))
        errno = EINVAL;
    else if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

bool WriteId(int fd)
{
    const QByteArray text = QByteArray::number(getpid()) + '\n';
    return ::ftruncate(fd, 0) == 0 &&
           ::pwrite(fd, text.constData(), static_cast<size_t>(text.size()), 0) == text.size();
}

// The file under path is still the one fd holds.
bool SameFile(int fd, const QString& path)
{
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

PortLink::PortLink(const QString& portName, const QString& devicePath) : devicePath_(devicePath)
{
    const std::optional<int> number = devlink::ComPortNumber(portName);
    if (!number) {
        message_ = QStringLiteral("%1 is not a port name COM1..COM99").arg(portName);
        return;
    }
    const QString folder = devlink::PortLinkFolder();
    linkPath_ = folder + QStringLiteral("/COM%1").arg(*number);
    if (!QDir().mkpath(folder)) {
        message_ = QStringLiteral("cannot make the folder %1").arg(folder);
        return;
    }

    const bool taken = QFileInfo::exists(linkPath_) || IsSymlink(linkPath_);
    if (taken && !devlink::IsLeftoverLink(linkPath_)) {
        outcome_ = Outcome::Occupied;
        message_ = QStringLiteral("%1 exists and is not a leftover of this program; it is left alone "
                                  "(remove it, or choose another port name)")
                       .arg(linkPath_);
        return;
    }
    pidFile_ = LockedIdFile(PidFilePath());
    if (pidFile_ < 0) {
        outcome_ = errno == EWOULDBLOCK ? Outcome::Occupied : Outcome::Failed;
        message_ = QStringLiteral("cannot lock %1").arg(PidFilePath());
        return;
    }
    if (taken) {
        QFile::remove(linkPath_);
        replacedLeftover_ = true;
    }
    // Making the link fails if someone made one meanwhile, so two runs cannot share a name.
    if (!WriteId(pidFile_) || !QFile::link(devicePath_, linkPath_)) {
        const bool linked = QFileInfo::exists(linkPath_) || IsSymlink(linkPath_);
        outcome_ = linked ? Outcome::Occupied : Outcome::Failed;
        message_ = QStringLiteral("cannot make the link %1").arg(linkPath_);
        QFile::remove(PidFilePath());
        ::close(pidFile_);
        pidFile_ = -1;
        return;
    }
    outcome_ = Outcome::Published;
}

PortLink::~PortLink()
{
    if (outcome_ != Outcome::Published)
        return;
    // What was replaced by someone else meanwhile is left alone.
    if (QFileInfo(linkPath_).symLinkTarget() == QFileInfo(devicePath_).absoluteFilePath())
        QFile::remove(linkPath_);
    if (SameFile(pidFile_, PidFilePath()))
        QFile::remove(PidFilePath());
    ::close(pidFile_);
}

} // namespace sim
