// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/CaptureFiles.h"

#include <QDir>
#include <QFile>

namespace testsupport {

// Builds the expected bytes of a sampling file, moves bytes to and from real files, and turns the
// result of a store or load into one comparable string.
QByteArray Layout(std::uint8_t rate, std::uint8_t high, std::uint8_t low, const capture::SampleArray& samples)
{
    QByteArray bytes;
    for (std::uint8_t byte : {rate, high, low})
        bytes.append(static_cast<char>(byte));
    // One raw byte per sample follows the three header bytes, so the result is 3 + SampleCount
    // bytes long.
    bytes.append(reinterpret_cast<const char*>(samples.data()), capture::SampleCount);
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write counts as failure too, since the number of bytes taken must match the content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QString Outcome(const std::optional<platform::IoError>& error)
{
    return error ? platform::IoErrorMessage(*error) : QStringLiteral("ok");
}

QString Outcome(const capture::SamplingFileRead& read)
{
    if (read.error)
        return platform::IoErrorMessage(*read.error);
    return QStringLiteral("ok %1 %2").arg(read.record.rateIndex).arg(read.record.triggerPos);
}

} // namespace testsupport
