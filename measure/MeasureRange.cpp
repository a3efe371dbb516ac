// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/MeasureRange.h"

#include "capture/CaptureState.h"
#include "measure/TimeText.h"

#include <algorithm>
#include <utility>

namespace measure {

// Turns two marker positions into an ordered, inclusive sample range and words such a range as
// times for a heading. Both functions work in sample indices; only the heading converts them to
// microseconds.
SampleRange RangeBetweenMarkers(int marker1Sample, int marker2Sample)
{
    int first = std::clamp(marker1Sample, 0, capture::SampleCount - 1);
    int last = std::clamp(marker2Sample, 0, capture::SampleCount - 1);
    // Compared after clamping, so two different markers beyond the same end also select the whole
    // capture.
    if (first == last)
        return {0, capture::SampleCount - 1};
    if (first > last)
        std::swap(first, last);
    return {first, last};
}

QString RangeHeadText(SampleRange range, std::int32_t triggerPos, int microsPerSample)
{
    const bool triggerInCapture = triggerPos >= 0 && triggerPos < capture::SampleCount;
    const std::int64_t origin = triggerInCapture ? triggerPos : 0;
    // With the trigger at 100 and 4 µs per sample, samples 97 and 197 read as −12 µs and 388 µs.
    const auto timeOf = [&](int sample) { return TimeText(Fraction{(sample - origin) * microsPerSample}); };
    return QStringLiteral("von %1 bis %2 %3")
        .arg(timeOf(range.First), timeOf(range.Last),
             triggerInCapture ? QStringLiteral("nach Trigger") : QStringLiteral("nach Aufnahmebeginn"));
}

} // namespace measure
