// SPDX-License-Identifier: GPL-3.0-or-later
// Which samples the measurements cover: those between the two markers, or the whole capture.
#pragma once

#include <QString>

#include <cstdint>

namespace measure {

struct SampleRange {
    int First = 0; // inclusive, First <= Last
    int Last = 0;
};

// The samples from the one under one marker to the one under the other, lower one first and
// clamped to the capture. Both markers on one sample stand for the whole capture.
SampleRange RangeBetweenMarkers(int marker1Sample, int marker2Sample);

// "von −12 µs bis 388 µs nach Trigger"; from the capture's start when the trigger lies outside it.
QString RangeHeadText(SampleRange range, std::int32_t triggerPos, int microsPerSample);

} // namespace measure
