// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OutputFile.h"

#include "capture/FileStore.h"
#include "cli/FileErrors.h"
#include "interchange/CaptureFileBytes.h"

#include <QDateTime>

namespace cli {

std::optional<OutputFormat> OutputFormatFor(const QString& path)
{
    const auto format = interchange::FormatOfExtension(path);
    if (format == interchange::StoreFormat::Png)
        return std::nullopt;
    return format;
}

std::optional<QString> WriteCaptureFile(const QString& path, OutputFormat format, const CaptureData& data)
{
    const QByteArray content = interchange::CaptureFileBytes(format, data.Samples, data.TriggerPos, data.RateIndex,
                                                             QDateTime::currentDateTime());
    if (const auto error = capture::StoreFile(path, content))
        return FileErrorLine(QStringLiteral("write"), path, *error);
    return std::nullopt;
}

} // namespace cli
