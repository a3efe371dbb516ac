// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LiveProcess.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devlink {
namespace {

// Enough for any pid with blanks around it.
constexpr int MostIdBytes = 64;

// A descriptor of the regular file at path, or -1. Opening a FIFO for reading would wait for a
// writer, and opening a device can act on it; both are looked at before and after the open.
int OpenRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

long ProcessIdInFile(const QString& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return 0;
    QByteArray text(MostIdBytes, '\0');
    ssize_t got = -1;
    do
        got = ::read(fd, text.data(), static_cast<size_t>(text.size()));
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got <= 0)
        return 0;
    text.truncate(got);
    const QByteArray first = text.simplified().split(' ').value(0);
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

IdFile IdFileState(const QString& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return IdFile::Absent;
    // A shared lock is refused while the writer holds its exclusive one. Where locks cannot be
    // taken at all, nothing shows the writer alive.
    int result = -1;
    do
        result = ::flock(fd, LOCK_SH | LOCK_NB);
    while (result != 0 && errno == EINTR);
    const bool held = result != 0 && errno == EWOULDBLOCK;
    ::close(fd); // lets go of the shared lock, if taken
    return held ? IdFile::Held : IdFile::Left;
}

} // namespace devlink
