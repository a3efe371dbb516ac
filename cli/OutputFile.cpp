// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OutputFile.h"

#include "capture/FileStore.h"
#include "cli/FileErrors.h"
#include "interchange/CaptureFileBytes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace cli {

// Picks a capture's format from the file name, checks beforehand that the target can be written,
// and then writes the capture. OutputProblem is the early test, and its success is no promise:
// WriteCaptureFile still reports its own failure. The path "-" means standard output in both. Both
// return nothing on success and a printable line on failure.
std::optional<OutputFormat> OutputFormatFor(const QString& path)
{
    const auto format = interchange::FormatOfExtension(path);
    if (format == interchange::StoreFormat::Png)
        return std::nullopt;
    return format;
}

std::optional<QString> WriteCaptureFile(const QString& path, OutputFormat format, const CaptureData& data)
{
    // The content is complete in memory before the destination is touched.
    const QByteArray content = interchange::CaptureFileBytes(format, data.Samples, data.TriggerPos, data.RateIndex,
                                                             QDateTime::currentDateTime());
    if (path == u"-") {
        // Both a short write and a failed flush count as failure, as buffered bytes may be refused
        // only at the flush.
        const bool written =
            std::fwrite(content.constData(), 1, std::size_t(content.size()), stdout) == std::size_t(content.size()) &&
            std::fflush(stdout) == 0;
        return written ? std::nullopt : std::optional<QString>(QStringLiteral("cannot write to standard output"));
    }
    if (const auto error = capture::StoreFile(path, content))
        return FileErrorLine(QStringLiteral("write"), path, *error);
    return std::nullopt;
}

std::optional<QString> OutputProblem(const QString& path)
{
    if (path == u"-")
        return std::nullopt;
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("cannot write '%1': no folder '%2'").arg(path, folder);
    // A file made and removed again asks the system itself, whoever the user is.
    QTemporaryFile probe(folder + QStringLiteral("/.quelvarin-cli-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("cannot write '%1': the folder takes no new file").arg(path);
    probe.close();
    // exists() follows links, so a link whose target is gone counts as absent; isSymLink() catches
    // it, and it is refused below.
    const bool present = target.exists() || target.isSymLink();
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Mode bits are tested, not the user's own rights: a file of mode 0444 is refused even for
    // root.
    if (present && (!target.exists() || !target.isFile() || !(target.permissions() & writeBits)))
        return QStringLiteral("cannot write '%1': access denied").arg(path);
    return std::nullopt;
}

} // namespace cli
