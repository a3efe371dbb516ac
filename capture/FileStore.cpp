// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/FileStore.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace capture {
namespace {

// As many links as the kernel follows in one name.
constexpr int MostLinks = 40;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, for the error a late write reports on close.
    int release()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

platform::IoError Denied()
{
    return platform::IoError{platform::IoAccessDenied};
}

platform::IoError FromErrno()
{
    return platform::IoErrorFromErrno(errno);
}

// The kernel's rule for following a link in a shared folder (fs.protected_symlinks).
bool MayFollow(int folder, const struct stat& link)
{
    struct stat info {};
    if (::fstat(folder, &info) != 0)
        return false;
    const bool shared = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == info.st_uid;
}

QList<QByteArray> PartsOf(const QByteArray& name)
{
    QList<QByteArray> parts;
    for (const QByteArray& part : name.split('/')) {
        if (!part.isEmpty() && part != ".")
            parts.append(part);
    }
    return parts;
}

Descriptor OpenFolder(int at, const char* name)
{
    int fd = -1;
    do
        fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return Descriptor(fd);
}

// The folder the target lies in, held open so nothing on the way can be swapped later, and the
// target's name in it.
struct Target {
    Descriptor folder;
    QByteArray name;
    std::optional<struct stat> existing;
};

// Walks the name one part at a time and follows each link itself, under the rule above.
std::optional<platform::IoError> Resolve(const QByteArray& path, Target& target)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return FromErrno();
    }
    QList<QByteArray> rest = PartsOf(path);
    Descriptor folder = OpenFolder(AT_FDCWD, path.startsWith('/') ? "/" : ".");
    int links = 0;
    bool lastIsLinked = false; // the final name came from a link: a dangling link is refused
    if (!folder.valid())
        return FromErrno();
    if (rest.isEmpty()) {
        errno = EISDIR;
        return FromErrno();
    }
    while (!rest.isEmpty()) {
        const QByteArray name = rest.takeFirst();
        const bool last = rest.isEmpty();
        struct stat info {};
        if (::fstatat(folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && lastIsLinked)
                return Denied();
            if (errno == ENOENT && last) {
                target = {std::move(folder), name, std::nullopt};
                return std::nullopt;
            }
            return FromErrno();
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > MostLinks) {
                errno = ELOOP;
                return FromErrno();
            }
            if (!MayFollow(folder.get(), info))
                return Denied();
            QByteArray text(PATH_MAX, Qt::Uninitialized);
            const ssize_t length =
                ::readlinkat(folder.get(), name.constData(), text.data(), static_cast<size_t>(text.size()));
            if (length < 0)
                return FromErrno();
            text.truncate(length);
            lastIsLinked = lastIsLinked || last;
            if (text.startsWith('/'))
                folder = OpenFolder(AT_FDCWD, "/");
            rest = PartsOf(text) + rest;
            if (rest.isEmpty()) {
                errno = EISDIR;
                return FromErrno();
            }
            continue;
        }
        if (last) {
            target = {std::move(folder), name, info};
            return std::nullopt;
        }
        if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return FromErrno();
        }
        Descriptor next = OpenFolder(folder.get(), name.constData());
        if (!next.valid())
            return FromErrno();
        folder = std::move(next);
    }
    return Denied(); // not reached: the loop returns on its last part
}

// The rename would replace whatever the name stands for, a device node or a FIFO too, and root
// would pass over a write-protected file: refuse both for every user, leaving the target alone.
std::optional<platform::IoError> RefusedTarget(const Target& target)
{
    if (!target.existing)
        return std::nullopt;
    const struct stat& info = *target.existing;
    if (S_ISDIR(info.st_mode))
        return platform::IoErrorFromErrno(EISDIR);
    if (!S_ISREG(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return Denied();
    if (::faccessat(target.folder.get(), target.name.constData(), W_OK, AT_EACCESS) != 0)
        return FromErrno();
    return std::nullopt;
}

bool WriteAll(int fd, const QByteArray& content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + done, static_cast<size_t>(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

std::optional<platform::IoError> WriteAndRename(const Target& target, const QByteArray& content)
{
    const int folder = target.folder.get();
    QByteArray temporary;
    Descriptor file;
    // Like a new file, 0666 less the umask; a replaced file keeps its permissions.
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        temporary = '.' + target.name.left(200) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        file = Descriptor(
            ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.valid() && errno != EEXIST && errno != EINTR)
            return FromErrno();
    }
    if (!file.valid())
        return FromErrno();
    const bool written = (!target.existing || ::fchmod(file.get(), target.existing->st_mode & 07777) == 0) &&
                         WriteAll(file.get(), content) && file.release() == 0 &&
                         ::renameat(folder, temporary.constData(), folder, target.name.constData()) == 0;
    if (written)
        return std::nullopt;
    const platform::IoError error = FromErrno();
    ::unlinkat(folder, temporary.constData(), 0);
    return error;
}

} // namespace

std::optional<platform::IoError> StoreFile(const QString& path, const QByteArray& content)
{
    Target target;
    if (const auto error = Resolve(QFile::encodeName(path), target))
        return error;
    if (const auto refused = RefusedTarget(target))
        return refused;
    return WriteAndRename(target, content);
}

} // namespace capture
