// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ConvertCommand.h"

#include "cli/FileErrors.h"
#include "cli/OutputFile.h"

#include <cstdio>

namespace cli {

// Writes the output only after the input has loaded, so an unreadable input never reaches
// WriteCaptureFile. Both steps share one optional error text: empty means exit 0, otherwise it is
// printed and the code is 1.
int RunConvert(const ConvertArguments& arguments)
{
    const interchange::CaptureLoad read = interchange::LoadCaptureFile(arguments.Input);
    std::optional<QString> error = LoadFailureLine(arguments.Input, read);
    if (!error) {
        const CaptureData data{read.record.samples, read.record.triggerPos, read.record.rateIndex};
        error = WriteCaptureFile(arguments.Output, arguments.Format, data);
    }
    if (!error)
        return 0;
    std::fprintf(stderr, "quelvarin-cli: %s\n", qPrintable(*error));
    return 1;
}

} // namespace cli
