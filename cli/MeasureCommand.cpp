// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MeasureCommand.h"

#include "capture/SampleRates.h"
#include "cli/FileErrors.h"
#include "cli/Records.h"
#include "measure/ChannelTiming.h"
#include "measure/MeasurementTable.h"

#include <cstdio>

namespace cli {
namespace {

// Microseconds as seconds; null where the table shows the dash.
QVariant Seconds(const std::optional<measure::Spread>& spread, measure::Fraction measure::Spread::*value)
{
    // An invalid QVariant stands for "no value": it becomes null in JSON and an empty cell in CSV.
    if (!spread)
        return {};
    const measure::Fraction micros = (*spread).*value;
    // The fraction is divided only once, in floating point, so neither integer division nor
    // integer overflow can spoil it: 3/2 microseconds becomes 3 / (2 * 1e6) = 0.0000015 seconds.
    return double(micros.Numerator) / (double(micros.Denominator) * 1e6);
}

QVariant Number(const std::optional<measure::Fraction>& value)
{
    return value ? QVariant(value->Value()) : QVariant();
}

// The names here and the values in AddRecords are matched by position alone, 17 of each. A field
// added or moved in one list must be added or moved in the other, since Add checks nothing.
Records EmptyRecords()
{
    Records records;
    records.Fields = {
        QStringLiteral("file"),       QStringLiteral("channel"),      QStringLiteral("first"),
        QStringLiteral("last"),       QStringLiteral("rising"),       QStringLiteral("falling"),
        QStringLiteral("period_min"), QStringLiteral("period_avg"),   QStringLiteral("period_max"),
        QStringLiteral("frequency"),  QStringLiteral("high_min"),     QStringLiteral("high_avg"),
        QStringLiteral("high_max"),   QStringLiteral("low_min"),      QStringLiteral("low_avg"),
        QStringLiteral("low_max"),    QStringLiteral("duty_percent"),
    };
    return records;
}

// Adds one row per channel, whatever was found on it: a channel without a period keeps its edge
// counts and has nulls for the missing timings. The file name is repeated in each row so that rows
// of several files can share one table.
void AddRecords(Records& records, const QString& file, const MeasureArguments& arguments,
                const interchange::LoadedCapture& capture)
{
    const measure::ChannelTimings timings = measure::MeasureChannels(capture.samples, arguments.From, arguments.To,
                                                                     capture::MicrosPerSample(capture.rateIndex));
    for (int channel = 0; channel < capture::ChannelCount; ++channel) {
        const measure::ChannelTiming& t = timings[std::size_t(channel)];
        using S = measure::Spread;
        records.Add({file, channel, arguments.From, arguments.To, t.RisingEdges, t.FallingEdges,
                     Seconds(t.Period, &S::Min), Seconds(t.Period, &S::Average), Seconds(t.Period, &S::Max),
                     Number(t.FrequencyHz), Seconds(t.High, &S::Min), Seconds(t.High, &S::Average),
                     Seconds(t.High, &S::Max), Seconds(t.Low, &S::Min), Seconds(t.Low, &S::Average),
                     Seconds(t.Low, &S::Max), Number(t.DutyPercent)});
    }
}

} // namespace

int RunMeasure(const MeasureArguments& arguments)
{
    Records records = EmptyRecords();
    QString text;
    bool failed = false;
    for (const QString& file : arguments.Inputs) {
        const interchange::CaptureLoad read = interchange::LoadCaptureFile(file);
        // A file that fails is reported at once and skipped; the remaining files are still
        // measured and printed, and the failure shows in the exit code at the end.
        if (const auto failure = LoadFailureLine(file, read)) {
            std::fprintf(stderr, "quelvarin-cli: %s\n", qPrintable(*failure));
            failed = true;
            continue;
        }
        // Records of all files are collected first, because JSON output must be one array and CSV
        // must have one header.
        if (arguments.Format != OutputStyle::Text) {
            AddRecords(records, file, arguments, read.record);
            continue;
        }
        const measure::MeasurementTable table = measure::BuildRangeTable(
            read.record.samples, {arguments.From, arguments.To}, read.record.rateIndex, read.record.triggerPos);
        // The heading depends on the number of files asked for, not on how many loaded, so with
        // two inputs the surviving one is still named. The blank line goes in only once there is
        // text, so a failed first file leaves no gap at the top.
        if (arguments.Inputs.size() > 1)
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + file + QStringLiteral(":\n");
        text += measure::TabSeparatedText(table);
    }
    // If no file loaded, JSON is still a valid empty array and CSV still has its header line.
    const QByteArray bytes = arguments.Format == OutputStyle::Json  ? RecordsJson(records)
                             : arguments.Format == OutputStyle::Csv ? RecordsCsv(records)
                                                                    : text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    // The condition groups as (failed || flush error). After a failed file the flush here is
    // skipped and left to the normal end of the program.
    return failed || std::fflush(stdout) != 0 ? 1 : 0;
}

} // namespace cli
