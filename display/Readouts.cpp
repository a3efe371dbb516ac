// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/Readouts.h"

#include "capture/SampleRates.h"
#include "display/ViewGeometry.h"
#include "platform/Cp1252.h"

namespace display {

std::int64_t MarkerTime(int micros, int x, int pixelsPerSample)
{
    // Widened before multiplying, so the product cannot overflow an int.
    const std::int64_t n = std::int64_t(micros) * x;
    const std::int64_t p = pixelsPerSample;
    // Floor division keeps the remainder in 0..p-1 for negative columns too.
    std::int64_t q = n / p;
    // C++ division truncates towards zero: -7 / 3 gives q = -2, r = -1, corrected below to q = -3,
    // r = 2. The rounding step then yields -2, the nearest to -2.33.
    std::int64_t r = n % p;
    if (r < 0) {
        --q;
        r += p;
    }
    // Compares twice the remainder to avoid fractions. Exact halves move up only from an odd q: 5
    // / 2 stays 2, while 7 / 2 becomes 4.
    if (2 * r > p || (2 * r == p && (q & 1) != 0))
        ++q;
    return q;
}

std::uint8_t SampleAtX(const capture::SampleArray& samples, int viewStart, bool zoom, int x)
{
    const int index = SampleAtColumn(viewStart, PixelsPerSample(zoom), x);
    // Checked before indexing, since a marker's column may lie outside the samples.
    if (index < 0 || index >= capture::SampleCount)
        return 0;
    return samples[index];
}

QString SampleBits(std::uint8_t value)
{
    return QStringLiteral("%1").arg(value, capture::ChannelCount, 2, QLatin1Char('0'));
}

QString SampleCharacter(std::uint8_t value)
{
    return value == 0 ? QString() : QString(platform::Cp1252ToUnicode(value));
}

ReadoutTexts ComputeReadouts(const ReadoutInput& input)
{
    static const QString Micro = QStringLiteral(" \u00B5s");
    const int u = capture::MicrosPerSample(input.rateIndex);
    const int p = display::PixelsPerSample(input.zoom);
    // Times count from column 0 of the view, so scrolling leaves them unchanged, whereas the
    // samples below do depend on viewStart.
    const std::int64_t t1 = MarkerTime(u, input.marker1X, p);
    const std::int64_t t2 = MarkerTime(u, input.marker2X, p);
    const std::int64_t d = t2 > t1 ? t2 - t1 : t1 - t2;
    const std::uint8_t s1 = SampleAtX(input.samples, input.viewStart, input.zoom, input.marker1X);
    const std::uint8_t s2 = SampleAtX(input.samples, input.viewStart, input.zoom, input.marker2X);

    ReadoutTexts texts;
    texts.c1Time = QString::number(t1) + Micro;
    texts.c2Time = QString::number(t2) + Micro;
    texts.deltaTime = QString::number(d) + Micro;
    texts.tPos = QStringLiteral("Trigger ") + QString::number(input.triggerPos);
    texts.c1Byte = SampleBits(s1);
    texts.c2Byte = SampleBits(s2);
    texts.c1Chr = SampleCharacter(s1);
    texts.c2Chr = SampleCharacter(s2);
    // Guards the division as well as leaving freq unset. The result is cut to whole hertz: 300 µs
    // gives 3333 Hz, and anything over a second gives 0 Hz.
    if (d > 0)
        texts.freq = QString::number(1000000 / d) + QStringLiteral(" Hz");
    return texts;
}

} // namespace display
