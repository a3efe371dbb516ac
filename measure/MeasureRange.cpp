// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/MeasureRange.h"

#include "capture/ViewGeometry.h"
#include "measure/TimeText.h"

#include <algorithm>
#include <utility>

namespace measure {

SampleRange RangeFromMarkers(int marker1X, int marker2X, int viewStart, bool zoom)
{
    const int p = capture::PixelsPerSample(zoom);
    const auto sampleAt = [&](int x) { return std::clamp(viewStart + x / p, 0, capture::SampleCount - 1); };
    int first = sampleAt(marker1X);
    int last = sampleAt(marker2X);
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
    const auto timeOf = [&](int sample) { return TimeText(double((sample - origin) * microsPerSample)); };
    return QStringLiteral("von %1 bis %2 %3")
        .arg(timeOf(range.First), timeOf(range.Last),
             triggerInCapture ? QStringLiteral("nach Trigger") : QStringLiteral("nach Aufnahmebeginn"));
}

} // namespace measure
