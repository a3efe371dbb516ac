// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement table of one view: its head line, column titles and one row per channel,
// as the panel shows it and as it goes to the clipboard.
#pragma once

#include "capture/CaptureState.h"
#include "measure/ChannelTiming.h"
#include "measure/MeasureRange.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace measure {

struct MeasurementTable {
    QString Head;
    QStringList Columns;
    std::array<QStringList, capture::ChannelCount> Rows; // CH 0 first, one cell per column
};

QStringList ColumnTitles();
// "CH k", the edge counts, then every time and share, the dash where there is none.
QStringList RowCells(int channel, const ChannelTiming& timing);

// Over a range of samples; rateIndex -1 is no rate selected.
MeasurementTable BuildRangeTable(const capture::SampleArray& samples, SampleRange range, int rateIndex,
                                 std::int32_t triggerPos);

// The head line, the column titles and the rows, cells split by tabs, each line ending in "\n".
QString TabSeparatedText(const MeasurementTable& table);

} // namespace measure
