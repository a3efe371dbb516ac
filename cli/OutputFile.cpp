// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OutputFile.h"

#include "capture/SamplingFile.h"
#include "capture/VcdExport.h"
#include "cli/FileErrors.h"

#include <QDateTime>
#include <QFileInfo>

namespace cli {

std::optional<OutputFormat> OutputFormatFor(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("dat"))
        return OutputFormat::SamplingFile;
    if (extension == QLatin1String("vcd"))
        return OutputFormat::Vcd;
    return std::nullopt;
}

std::optional<QString> WriteCaptureFile(const QString& path, OutputFormat format, const CaptureData& data)
{
    QByteArray content;
    switch (format) {
    case OutputFormat::SamplingFile:
        content = capture::ToByteArray(capture::EncodeSamplingFile(data.RateIndex, data.TriggerPos, data.Samples));
        break;
    case OutputFormat::Vcd:
        content = capture::WriteVcd(data.Samples, data.TriggerPos, data.RateIndex, QDateTime::currentDateTime());
        break;
    }
    if (const auto error = capture::StoreFile(path, content))
        return FileErrorLine(QStringLiteral("write"), path, *error);
    return std::nullopt;
}

} // namespace cli
