// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/Overview.h"

#include "capture/ViewSpan.h"

#include <algorithm>

namespace display {

// Column width is accepted too and gives SampleCount, one past the last sample, which serves as
// the exclusive end of the last column. width must not be zero.
int OverviewSampleAt(int x, int width)
{
    return int(std::int64_t(std::clamp(x, 0, width)) * capture::SampleCount / width);
}

// Rounds up where OverviewSampleAt rounds down. With 10 samples over 4 columns, the columns begin
// at samples 0, 2, 5 and 7, and sample 3 gives (12 + 9) / 10 = column 2.
int OverviewColumnOf(int sample, int width)
{
    // The first column whose samples begin at or after this one.
    return int((std::int64_t(sample) * width + capture::SampleCount - 1) / capture::SampleCount);
}

QImage OverviewPicture(const capture::SampleArray& samples, int width)
{
    QImage picture(width, capture::ChannelCount * OverviewLaneHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QRgb trace = qRgb(0, 0, 0);
    for (int x = 0; x < width; ++x) {
        const int first = OverviewSampleAt(x, width);
        // When the picture has more columns than samples, neighbours share a sample; each still
        // reads at least one.
        const int end = std::max(first + 1, OverviewSampleAt(x + 1, width));
        std::uint8_t anyHigh = 0;
        std::uint8_t anyLow = 0;
        for (int s = first; s < end; ++s) {
            anyHigh |= samples[std::size_t(s)];
            anyLow |= std::uint8_t(~samples[std::size_t(s)]);
        }
        for (int channel = 0; channel < capture::ChannelCount; ++channel) {
            // Leaves one blank row above and below each trace: channel 1 owns rows 5 to 9 and
            // draws in 6 to 8.
            const int top = channel * OverviewLaneHeight + 1;
            const int bottom = top + OverviewLaneHeight - 3;
            const bool high = anyHigh >> channel & 1;
            const bool low = anyLow >> channel & 1;
            // High alone draws only top, low alone only bottom, both the whole bar.
            for (int y = high ? top : bottom; y <= (low ? bottom : top); ++y)
                picture.setPixel(x, y, trace);
        }
    }
    return picture;
}

OverviewSpan OverviewViewSpan(int viewStart, bool zoom, int width)
{
    // The view's last sample plus one gives the exclusive right edge; a narrow view still covers
    // one column.
    return {OverviewColumnOf(viewStart, width),
            std::max(OverviewColumnOf(capture::ViewEndFor(viewStart, zoom) + 1, width),
                     OverviewColumnOf(viewStart, width) + 1)};
}

int OverviewViewStartAt(int x, bool zoom, int width)
{
    return std::clamp(OverviewSampleAt(x, width) - capture::SamplesPerView(zoom) / 2, 0, capture::ScrollMaximum(zoom));
}

} // namespace display
