// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MeasureCommand.h"

#include "cli/FileErrors.h"
#include "measure/MeasurementTable.h"

#include <cstdio>

namespace cli {

int RunMeasure(const MeasureArguments& arguments)
{
    const interchange::CaptureLoad read = interchange::LoadCaptureFile(arguments.Input);
    if (const auto failure = LoadFailureLine(arguments.Input, read)) {
        std::fprintf(stderr, "quelvarin-cli: %s\n", qPrintable(*failure));
        return 1;
    }
    const measure::MeasurementTable table = measure::BuildRangeTable(
        read.record.samples, {arguments.From, arguments.To}, read.record.rateIndex, read.record.triggerPos);
    std::fputs(measure::TabSeparatedText(table).toUtf8().constData(), stdout);
    return 0;
}

} // namespace cli
