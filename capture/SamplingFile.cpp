// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/SamplingFile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace capture {
namespace {

// Qt reports some failures without a host error number behind them (a short write); give them
// the nearest one.
int HostErrnoOf(const QSaveFile& file, int seen)
{
    if (seen != 0)
        return seen;
    if (file.error() == QFileDevice::WriteError || file.error() == QFileDevice::ResourceError)
        return ENOSPC;
    return EIO;
}

// Links are followed, as opening the name does. Folders keep their own error number.
std::optional<platform::IoError> NotAPlainFile(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return platform::IoErrorFromErrno(EISDIR);
    if (!S_ISREG(info.st_mode))
        return platform::IoError{platform::IoAccessDenied};
    return std::nullopt;
}

// The rename would replace whatever the name stands for, a device node or a FIFO too, and root
// would pass over a write-protected file: refuse both for every user, leaving the target alone.
std::optional<platform::IoError> RefusedTarget(const QByteArray& name)
{
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return std::nullopt; // a new file, or a failure the store itself reports
    if (const auto error = NotAPlainFile(info))
        return error;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return platform::IoError{platform::IoAccessDenied};
    return std::nullopt;
}

} // namespace

SamplingFileBytes EncodeSamplingFile(int rateIndex, std::int32_t triggerPos, const SampleArray& samples)
{
    SamplingFileBytes bytes{};
    bytes[0] = static_cast<std::uint8_t>(rateIndex & 0xFF);
    bytes[1] = static_cast<std::uint8_t>((triggerPos >> 8) & 0xFF);
    bytes[2] = static_cast<std::uint8_t>(triggerPos & 0xFF);
    std::copy(samples.begin(), samples.end(), bytes.begin() + 3);
    return bytes;
}

SamplingRecord DecodeSamplingFile(const SamplingFileBytes& bytes)
{
    SamplingRecord record;
    record.rateIndex = bytes[0];
    record.triggerPos = static_cast<std::uint16_t>(bytes[1] * 256 + bytes[2]);
    std::copy(bytes.begin() + 3, bytes.end(), record.samples.begin());
    return record;
}

QByteArray ToByteArray(const SamplingFileBytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

std::optional<platform::IoError> StoreFile(const QString& path, const QByteArray& content)
{
    if (const auto refused = RefusedTarget(QFile::encodeName(path)))
        return refused;
    QSaveFile file(path);
    // Unbuffered, so errno belongs to the write that fell short.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return platform::IoErrorFromErrno(HostErrnoOf(file, errno));
    errno = 0;
    if (file.write(content) != content.size()) {
        const int seen = errno;
        file.cancelWriting();
        return platform::IoErrorFromErrno(seen != 0 ? seen : ENOSPC);
    }
    errno = 0;
    if (!file.commit())
        return platform::IoErrorFromErrno(HostErrnoOf(file, errno));
    return std::nullopt;
}

SamplingFileRead ReadSamplingFile(const QString& path)
{
    SamplingFileRead result;
    const QByteArray name = QFile::encodeName(path);
    // Only regular files: opening a FIFO would wait for a writer for good, and opening a device
    // can act on it. Checked before the open and again on what was opened.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        result.error = platform::IoErrorFromErrno(errno);
        return result;
    }
    if ((result.error = NotAPlainFile(info)))
        return result;
    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result.error = platform::IoErrorFromErrno(errno);
        return result;
    }
    if (::fstat(fd, &info) != 0 || (result.error = NotAPlainFile(info))) {
        if (!result.error)
            result.error = platform::IoErrorFromErrno(errno);
        ::close(fd);
        return result;
    }

    SamplingFileBytes bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.error = platform::IoErrorFromErrno(errno);
            break;
        }
        if (n == 0) {
            result.error = platform::IoError{platform::IoReadPastEnd};
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (!result.error)
        result.record = DecodeSamplingFile(bytes);
    return result;
}

} // namespace capture
