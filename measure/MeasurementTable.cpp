// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/MeasurementTable.h"

#include "capture/SampleRates.h"
#include "measure/MeasureRange.h"
#include "measure/TimeText.h"

#include <optional>

namespace measure {
namespace {

// Builds the measurement table as finished text: the channels are measured over the range, each
// result becomes a row of cells, and the rows join the heading and column titles in one structure
// that can be flattened for the clipboard. Cells are matched to titles by position alone, so a
// missing spread still fills its three places with dashes to keep later cells in their columns.
void AppendSpread(QStringList& cells, const std::optional<Spread>& spread)
{
    if (!spread) {
        cells << QString(NoValue) << QString(NoValue) << QString(NoValue);
        return;
    }
    cells << TimeText(spread->Min) << TimeText(spread->Average) << TimeText(spread->Max);
}

} // namespace

// The order here is the order in which RowCells appends: channel, two edge counts, three period
// cells, frequency, three high cells, three low cells and duty, 14 in all. A column added or moved
// in one must change in the other.
QStringList ColumnTitles()
{
    return {
        QStringLiteral("Kanal"),       QStringLiteral("Steigend"),  QStringLiteral("Fallend"),
        QStringLiteral("Periode min"), QStringLiteral("Periode Ø"), QStringLiteral("Periode max"),
        QStringLiteral("Frequenz"),    QStringLiteral("High min"),  QStringLiteral("High Ø"),
        QStringLiteral("High max"),    QStringLiteral("Low min"),   QStringLiteral("Low Ø"),
        QStringLiteral("Low max"),     QStringLiteral("Tastgrad"),
    };
}

QStringList RowCells(int channel, const ChannelTiming& timing)
{
    QStringList cells;
    cells << QStringLiteral("CH %1").arg(channel) << QString::number(timing.RisingEdges)
          << QString::number(timing.FallingEdges);
    AppendSpread(cells, timing.Period);
    cells << FrequencyText(timing.FrequencyHz);
    AppendSpread(cells, timing.High);
    AppendSpread(cells, timing.Low);
    cells << PercentText(timing.DutyPercent);
    return cells;
}

MeasurementTable BuildRangeTable(const capture::SampleArray& samples, SampleRange range, int rateIndex,
                                 std::int32_t triggerPos)
{
    // The same sample duration goes to the measurements and to the heading, so their times agree.
    const int u = capture::MicrosPerSample(rateIndex);
    const ChannelTimings timings = MeasureChannels(samples, range.First, range.Last, u);

    MeasurementTable table;
    table.Head = RangeHeadText(range, triggerPos, u);
    table.Columns = ColumnTitles();
    // The row index is the channel number, which RowCells also prints in the first cell.
    for (int channel = 0; channel < capture::ChannelCount; ++channel)
        table.Rows[std::size_t(channel)] = RowCells(channel, timings[std::size_t(channel)]);
    return table;
}

QString TabSeparatedText(const MeasurementTable& table)
{
    QString text = table.Head + QLatin1Char('\n') + table.Columns.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& row : table.Rows)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

} // namespace measure
