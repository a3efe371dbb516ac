// SPDX-License-Identifier: GPL-3.0-or-later
// The marks of samples that differ from a reference: exactly those samples, in their channel's
// row, with every other pixel as the picture without marks; and the same after scroll steps.
#include "capture/CaptureDifference.h"
#include "display/ViewRenderer.h"
#include "tests/display/ComposeInto.h"
#include "tests/support/Captures.h"
#include "tests/support/ReferencePicture.h"

#include <QTest>

#include <optional>
#include <vector>

namespace {

constexpr QRgb Black = 0xFF000000, Orange = 0xFFFF8000;

struct Flip {
    int sample;
    std::uint8_t channels;
};

capture::SampleArray Flipped(capture::SampleArray samples, const std::vector<Flip>& flips)
{
    for (const Flip& flip : flips)
        samples[std::size_t(flip.sample)] ^= flip.channels;
    return samples;
}

testref::Scene SceneAt(const capture::SampleArray& samples, int start, bool zoom)
{
    testref::Scene scene;
    scene.samples = samples;
    scene.start = start;
    scene.p = zoom ? 12 : 3;
    scene.end = start + 1344 / scene.p - 1;
    // Lines outside the area, so that every column shows the traces.
    scene.marker1X = scene.marker2X = -1;
    scene.triggerPos = -1;
    return scene;
}

struct Rings {
    display::RingPicture digital{{1344, 197}};
    display::RingPicture analog{{1344, 135}};

    QImage picture; // kept, so that a step allocates nothing

    const QImage& Render(display::ViewRenderer& renderer, const testref::Scene& scene,
                         const capture::ChannelDifferences* differences)
    {
        display::WaveformView view{scene.samples,  scene.start,    scene.end,       scene.p,
                                   scene.marker1X, scene.marker2X, scene.triggerPos};
        view.differences = differences;
        renderer.Render(digital, analog, view);
        testdisplay::ComposeInto(digital, picture);
        return picture;
    }
};

QImage Fresh(const testref::Scene& scene, const capture::ChannelDifferences* differences)
{
    display::ViewRenderer renderer;
    Rings rings;
    return rings.Render(renderer, scene, differences);
}

// Every pixel of marked against the picture without marks, sample by sample: orange exactly where
// the channel's bit differs from the reference, the row lies between that channel's levels and
// the unmarked picture has ground; elsewhere the unmarked pixel. Also how many marked pixels.
QString CheckMarks(const QImage& marked, const QImage& unmarked, const testref::Scene& scene,
                   const capture::SampleArray& reference, int& orangePixels)
{
    orangePixels = 0;
    for (int y = 0; y < marked.height(); ++y) {
        const int channel = y / 24, high = 24 * channel + 12, low = 24 * channel + 24;
        const bool betweenLevels = channel < 8 && y > high && y < low;
        for (int x = 0; x < marked.width(); ++x) {
            const int c = scene.start + x / scene.p;
            const bool differs =
                betweenLevels && ((scene.samples[std::size_t(c)] ^ reference[std::size_t(c)]) >> channel & 1);
            const QRgb was = unmarked.pixel(x, y);
            const QRgb expected = differs && was == Black ? Orange : was;
            if (marked.pixel(x, y) != expected)
                return QStringLiteral("(%1, %2), sample %3: %4, expected %5")
                    .arg(x)
                    .arg(y)
                    .arg(c)
                    .arg(marked.pixel(x, y), 8, 16)
                    .arg(expected, 8, 16);
            orangePixels += expected == Orange;
        }
    }
    return {};
}

// How many pixels the marks of the samples in view should take: between a channel's levels lie
// 11 rows; a sample's first column is its edge's when the level changes there, and a view's
// outermost columns are the ground's silver sides.
int ExpectedOrange(const testref::Scene& scene, const capture::SampleArray& reference)
{
    int pixels = 0;
    for (int c = scene.start; c <= scene.end; ++c)
        for (int k = 0; k < 8; ++k) {
            if (((scene.samples[std::size_t(c)] ^ reference[std::size_t(c)]) >> k & 1) == 0)
                continue;
            const bool edge = c > 0 && ((scene.samples[std::size_t(c)] ^ scene.samples[std::size_t(c - 1)]) >> k & 1);
            int columns = scene.p - (edge || c == scene.start ? 1 : 0) - (c == scene.end ? 1 : 0);
            pixels += 11 * columns;
        }
    return pixels;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Flip>)

class DifferenceMarksTest : public QObject {
    Q_OBJECT

private slots:
    void marksExactlyTheDifferingSamples_data();
    void marksExactlyTheDifferingSamples();
    void scrollStepsKeepTheMarks_data();
    void scrollStepsKeepTheMarks();
};

void DifferenceMarksTest::marksExactlyTheDifferingSamples_data()
{
    QTest::addColumn<capture::SampleArray>("samples");
    QTest::addColumn<std::vector<Flip>>("flips");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("zoom");
    const capture::SampleArray pattern = testsupport::Pattern(5), ramp = testsupport::Ramp(1), flat{};
    QTest::newRow("one sample of CH 2") << pattern << std::vector<Flip>{{1000, 0x04}} << 800 << false;
    QTest::newRow("one sample of CH 2, zoomed") << pattern << std::vector<Flip>{{1000, 0x04}} << 950 << true;
    QTest::newRow("runs on several channels")
        << ramp << std::vector<Flip>{{300, 0x81}, {301, 0x81}, {302, 0x01}, {500, 0x10}, {501, 0x30}} << 250 << false;
    QTest::newRow("a flat capture's level lines crossed")
        << flat << std::vector<Flip>{{20, 0xFF}, {21, 0x0F}, {40, 0xF0}} << 0 << true;
    QTest::newRow("the view's first and last samples")
        << pattern << std::vector<Flip>{{600, 0x08}, {1047, 0x40}, {599, 0x02}, {1048, 0x02}} << 600 << false;
    QTest::newRow("outside the view only") << pattern << std::vector<Flip>{{10, 0xFF}, {1999, 0xFF}} << 500 << false;
    QTest::newRow("every channel of every sample") << ramp << [] {
        std::vector<Flip> all;
        for (int i = 0; i < capture::SampleCount; ++i)
            all.push_back({i, 0xFF});
        return all;
    }() << 1552 << false;
}

void DifferenceMarksTest::marksExactlyTheDifferingSamples()
{
    QFETCH(capture::SampleArray, samples);
    QFETCH(std::vector<Flip>, flips);
    QFETCH(int, start);
    QFETCH(bool, zoom);
    const capture::SampleArray reference = Flipped(samples, flips);
    const capture::ChannelDifferences differences = capture::CompareCaptures(reference, samples);
    const testref::Scene scene = SceneAt(samples, start, zoom);

    const QImage unmarked = testref::ReferenceDigital(scene);
    QCOMPARE(testref::FirstDifference(Fresh(scene, nullptr), unmarked), QString());
    int orange = 0;
    QCOMPARE(CheckMarks(Fresh(scene, &differences), unmarked, scene, reference, orange), QString());
    QCOMPARE(orange, ExpectedOrange(scene, reference));
}

void DifferenceMarksTest::scrollStepsKeepTheMarks_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<std::vector<int>>("starts");
    QTest::newRow("one sample at a time over the differences") << false << [] {
        std::vector<int> starts;
        for (int start = 0; start <= 500; start += 1)
            starts.push_back(start);
        return starts;
    }();
    QTest::newRow("zoomed, back and forth") << true << std::vector<int>{300, 301, 320, 319, 250, 360, 361, 300};
}

// Each view drawn into the same rings, marks switched on and off in place on the way, against the
// same view drawn afresh.
void DifferenceMarksTest::scrollStepsKeepTheMarks()
{
    QFETCH(bool, zoom);
    QFETCH(std::vector<int>, starts);
    const capture::SampleArray samples = testsupport::Pattern(3);
    const capture::SampleArray reference =
        Flipped(samples, {{5, 0x01}, {310, 0xFF}, {311, 0x04}, {420, 0x80}, {700, 0x20}, {930, 0xFF}});
    const capture::ChannelDifferences differences = capture::CompareCaptures(reference, samples);
    display::ViewRenderer renderer;
    Rings kept, fresh; // a renderer that knows nothing draws every column of its rings anew
    int step = 0;
    for (const int start : starts) {
        const testref::Scene scene = SceneAt(samples, start, zoom);
        for (const capture::ChannelDifferences* marks : {&differences, step % 7 == 3 ? nullptr : &differences}) {
            display::ViewRenderer knowsNothing;
            const QImage &drawn = kept.Render(renderer, scene, marks),
                         &afresh = fresh.Render(knowsNothing, scene, marks);
            // The message only for a failure: working out the first difference takes its time.
            if (drawn != afresh)
                QFAIL(qPrintable(QStringLiteral("view at %1, marks %2: %3")
                                     .arg(start)
                                     .arg(marks ? "on" : "off")
                                     .arg(testref::FirstDifference(drawn, afresh))));
        }
        ++step;
    }
}

QTEST_MAIN(DifferenceMarksTest)
#include "test_differencemarks.moc"
