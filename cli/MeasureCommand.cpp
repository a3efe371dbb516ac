// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MeasureCommand.h"

#include "capture/SamplingFile.h"
#include "cli/FileErrors.h"
#include "measure/MeasurementTable.h"

#include <cstdio>

namespace cli {

int RunMeasure(const MeasureArguments& arguments)
{
    const capture::SamplingFileRead read = capture::ReadSamplingFile(arguments.Input);
    if (read.error) {
        std::fprintf(stderr, "quelvarin-cli: %s\n",
                     qPrintable(FileErrorLine(QStringLiteral("read"), arguments.Input, *read.error)));
        return 1;
    }
    const measure::MeasurementTable table = measure::BuildRangeTable(
        read.record.samples, {arguments.From, arguments.To}, read.record.rateIndex, read.record.triggerPos);
    std::fputs(measure::TabSeparatedText(table).toUtf8().constData(), stdout);
    return 0;
}

} // namespace cli
