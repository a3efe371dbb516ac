// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ConvertCommand.h"

#include "capture/SamplingFile.h"
#include "cli/FileErrors.h"
#include "cli/OutputFile.h"

#include <cstdio>

namespace cli {

int RunConvert(const ConvertArguments& arguments)
{
    const capture::SamplingFileRead read = capture::ReadSamplingFile(arguments.Input);
    std::optional<QString> error;
    if (read.error) {
        error = FileErrorLine(QStringLiteral("read"), arguments.Input, *read.error);
    } else {
        const CaptureData data{read.record.samples, read.record.triggerPos, read.record.rateIndex};
        error = WriteCaptureFile(arguments.Output, *OutputFormatFor(arguments.Output), data);
    }
    if (!error)
        return 0;
    std::fprintf(stderr, "quelvarin-cli: %s\n", qPrintable(*error));
    return 1;
}

} // namespace cli
