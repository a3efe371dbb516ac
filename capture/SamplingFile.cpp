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
    // Tested first, so a folder gives EISDIR and not the general refusal below.
    if (S_ISDIR(info.st_mode))
        return platform::IoErrorFromErrno(EISDIR);
    if (!S_ISREG(info.st_mode))
        return platform::IoError{platform::IoAccessDenied};
    return std::nullopt;
}

} // namespace

// Three head bytes, the rate and then the trigger position high byte first, go before the samples.
// Higher bits are dropped: position 1000 is written as 3, 232, and rate -1 as 255, which
// RateSelection turns back into -1.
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
    // Joined as an unsigned number: 3, 232 gives 3 * 256 + 232 = 1000, while a stored -1 gives
    // 65535 here.
    record.triggerPos = static_cast<std::uint16_t>(bytes[1] * 256 + bytes[2]);
    std::copy(bytes.begin() + 3, bytes.end(), record.samples.begin());
    return record;
}

QByteArray ToByteArray(const SamplingFileBytes& bytes)
{
    // The explicit length keeps zero bytes, which would otherwise end the text.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

FileHead ReadFileHead(const QString& path, qsizetype maxBytes)
{
    FileHead head;
    const QByteArray name = QFile::encodeName(path);
    // Only regular files: opening a FIFO would wait for a writer for good, and opening a device
    // can act on it. Checked before the open and again on what was opened.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        head.error = platform::IoErrorFromErrno(errno);
        return head;
    }
    if ((head.error = NotAPlainFile(info)))
        return head;
    int fd = -1;
    // The name may stand for something else since the check: O_NONBLOCK keeps a FIFO from blocking
    // the open, and O_NOCTTY keeps a terminal from becoming the controlling one.
    do
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        head.error = platform::IoErrorFromErrno(errno);
        return head;
    }
    // When fstat fails the second test is skipped and the error stays empty, so errno is taken
    // then, before close can change it.
    if (::fstat(fd, &info) != 0 || (head.error = NotAPlainFile(info))) {
        if (!head.error)
            head.error = platform::IoErrorFromErrno(errno);
        ::close(fd);
        return head;
    }

    head.bytes.resize(maxBytes);
    qsizetype got = 0;
    // One read may return less than asked, so it goes on until maxBytes or the file's end.
    // Reaching the end early is no error here.
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, head.bytes.data() + got, static_cast<std::size_t>(maxBytes - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            head.error = platform::IoErrorFromErrno(errno);
            break;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    // A failed read hands out no partial bytes; otherwise the size tells the caller how much there
    // was.
    head.bytes.truncate(head.error ? 0 : got);
    return head;
}

SamplingFileRead ReadSamplingFile(const QString& path)
{
    SamplingFileRead result;
    // Bytes beyond SamplingFileSize are not read, so a longer file is accepted and its rest
    // ignored.
    const FileHead head = ReadFileHead(path, SamplingFileSize);
    if (head.error)
        result.error = head.error;
    else if (head.bytes.size() < SamplingFileSize)
        result.error = platform::IoError{platform::IoReadPastEnd};
    else
        result.record = DecodeSamplingFile(head.bytes);
    return result;
}

SamplingRecord DecodeSamplingFile(const QByteArray& bytes)
{
    SamplingFileBytes file{};
    // Copies the full file size unchecked: the caller must pass at least SamplingFileSize bytes,
    // as ReadSamplingFile makes sure of.
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()), file.size(), file.begin());
    return DecodeSamplingFile(file);
}

} // namespace capture
