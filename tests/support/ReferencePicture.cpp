// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ReferencePicture.h"

#include <algorithm>
#include <cstring>

namespace testref {
namespace {

// Works out the expected digital and analog pictures of a Scene and finds where another picture
// departs from them. Both start from a framed black image, and PaintTrace() sets the traces on it,
// with a level function that maps a sample to its row. Later painting covers earlier, so the order
// of the calls decides the colour wherever trace, markers, trigger and frame meet.
constexpr QRgb Silver = 0xFFC0C0C0, Black = 0xFF000000, Yellow = 0xFFFFFF00, Aqua = 0xFF00FFFF, Lime = 0xFF00FF00,
               Red = 0xFFFF0000, Fuchsia = 0xFFFF00FF;

QImage Framed(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = (x == 0 || y == 0 || x == width - 1 || y == height - 1) ? Silver : Black;
    }
    return image;
}

// A column inside a sample paints the sample's level; its first column also paints every row
// between the previous sample's level and this one, both ends included.
template <typename Level>
void PaintTrace(QImage& image, const Scene& scene, QRgb colour, Level level)
{
    for (int x = 0; x < image.width(); ++x) {
        // Each sample is p columns wide: with start 0 and p 3, columns 0 to 2 show sample 0 and
        // columns 3 to 5 sample 1. The default range 0 to 447 fills exactly 1344 columns.
        const int c = scene.start + x / scene.p;
        if (c > scene.end)
            break;
        const int here = level(scene.samples[c]);
        image.setPixel(x, here, colour);
        if (x % scene.p == 0) {
            // At the left edge this looks at the sample before start, which is not itself shown;
            // sample 0 has none and stands in for its own predecessor.
            const int before = level(scene.samples[c == 0 ? 0 : c - 1]);
            for (int y = std::min(before, here); y <= std::max(before, here); ++y)
                image.setPixel(x, y, colour);
        }
    }
}

void PaintVertical(QImage& image, int x, QRgb colour)
{
    if (x < 0 || x >= image.width())
        return;
    for (int y = 0; y < image.height() - 1; ++y) // the bottom row is left out
        image.setPixel(x, y, colour);
}

QString Hex(QRgb colour)
{
    // The alpha byte is dropped and zeros are padded in, so Aqua reads #00ffff.
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

QImage ReferenceDigital(const Scene& scene)
{
    QImage image = Framed(1344, 197);
    // Bit k is low at row 24 * (k + 1) and high 12 rows above: rows 24 and 12 for bit 0, 192 and
    // 180 for bit 7.
    for (int k = 0; k < 8; ++k)
        PaintTrace(image, scene, Yellow, [k](std::uint8_t v) { return 24 * (k + 1) - ((v & (1 << k)) ? 12 : 0); });
    PaintVertical(image, scene.marker1X, Aqua);
    PaintVertical(image, scene.marker2X, Lime);
    // Unlike the markers, which are given as columns, the trigger is a sample index: position 10
    // with start 4 and p 3 lands in column 18.
    if (scene.triggerPos >= scene.start && scene.triggerPos <= scene.end)
        PaintVertical(image, (scene.triggerPos - scene.start) * scene.p, Red);
    return image;
}

QImage ReferenceAnalog(const Scene& scene)
{
    QImage image = Framed(1344, 135);
    // Value 0 lies at row 128 and 255 at row 1; the halving puts neighbours such as 254 and 255 on
    // the same row.
    PaintTrace(image, scene, Fuchsia, [](std::uint8_t v) { return 128 - v / 2; });
    return image;
}

QString FirstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    // Both need 32-bit pixels before their rows can be read as QRgb.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32), e = expected.convertToFormat(QImage::Format_RGB32);
    const int width = a.width(), height = a.height();
    for (int y = 0; y < height; ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(e.constScanLine(y));
        // Equal lines, which are nearly all of them, are seen at memory speed.
        if (std::memcmp(left, right, sizeof(QRgb) * static_cast<std::size_t>(width)) == 0)
            continue;
        // Lines that differ only in the top byte get here as well and yield no difference.
        for (int x = 0; x < width; ++x)
            if ((left[x] & 0xFFFFFF) != (right[x] & 0xFFFFFF))
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(Hex(left[x]), Hex(right[x]));
    }
    return {};
}

} // namespace testref
