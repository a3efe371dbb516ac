// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/SamplingFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace capture {
namespace {

// Links are followed, as opening the name does. Folders keep their own error number.
std::optional<platform::IoError> NotAPlainFile(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return platform::IoErrorFromErrno(EISDIR);
    if (!S_ISREG(info.st_mode))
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
