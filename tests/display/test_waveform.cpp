// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of one view: traces, edges, zoom, markers and trigger line, pixel by pixel.
#include "display/ViewRenderer.h"
#include "display/Waveform.h"
#include "tests/support/ReferencePicture.h"

#include <QTest>

using testref::Scene;

// Draws hand-made scenes through the real renderer and checks the digital and analog pictures,
// either against the reference pictures or at single pixels worked out by hand. Counter or a plain
// Scene supplies the samples, Render turns the scene into two images, and At reads their colours
// without alpha. The last test skips the ring and draws the traces straight into narrower images.
// Scene is declared as a metatype here because the data tables carry whole scenes in their
// columns.
Q_DECLARE_METATYPE(Scene)

namespace {

// Written without alpha, so they match what At returns, not what QImage::pixel gives.
constexpr QRgb Silver = 0xC0C0C0, Black = 0x000000, Yellow = 0xFFFF00, Aqua = 0x00FFFF, Lime = 0x00FF00, Red = 0xFF0000,
               Fuchsia = 0xFF00FF;

struct Rendered {
    QImage digital{1344, 197, QImage::Format_RGB32};
    QImage analog{1344, 135, QImage::Format_RGB32};
};

// Uses a new renderer and new rings for each call, so no result depends on a scene drawn earlier.
Rendered Render(const Scene& scene)
{
    display::RingPicture digital({1344, 197}), analog({1344, 135});
    // Garbage first: every pixel must be drawn, nothing may be left from before.
    digital.Columns(0, 1344).fill(0x123456);
    analog.Columns(0, 1344).fill(0x654321);
    display::ViewRenderer().Render(
        digital, analog,
        {scene.samples, scene.start, scene.end, scene.p, scene.marker1X, scene.marker2X, scene.triggerPos});
    return {digital.Composed(), analog.Composed()};
}

// An RGB32 image reports alpha 0xFF for each pixel; the mask drops it so that the plain colour
// constants compare equal.
QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// A view is 1344 columns wide: 448 samples at 3 columns each, or 112 at 12. The end is inclusive,
// hence 447 and 111. The bytes count up and start again after 255, so sample 300 holds 44.
Scene Counter(int start, bool zoom)
{
    Scene scene;
    for (int i = 0; i < capture::SampleCount; ++i)
        scene.samples[i] = std::uint8_t(i);
    scene.start = start;
    scene.p = zoom ? 12 : 3;
    scene.end = start + (zoom ? 111 : 447);
    return scene;
}

} // namespace

class WaveformTest : public QObject {
    Q_OBJECT

private slots:
    void matchesRules_data();
    void matchesRules();
    void allZeroIsFlat();
    void edgeAtLeftBorderOfLaterSample();
    void zoomWidensSamples();
    void edgeAtColumnZeroFromEarlierSample();
    void triggerLine_data();
    void triggerLine();
    void linesCrossInOrder();
    void lastSampleCutAtTheBorder_data();
    void lastSampleCutAtTheBorder();
};

void WaveformTest::matchesRules_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::newRow("all zero") << Scene{};
    QTest::newRow("counter") << Counter(0, false);
    QTest::newRow("counter, later view") << Counter(900, false);
    QTest::newRow("counter zoomed") << Counter(500, true);
    // The view ends at 1888 + 111 = 1999.
    QTest::newRow("counter zoomed, last view") << Counter(1888, true);

    Scene toggle;
    for (int i = 0; i < capture::SampleCount; ++i)
        toggle.samples[i] = std::uint8_t((i & 1) << 5);
    QTest::newRow("channel 5 toggles every sample") << toggle;

    Scene noise = Counter(1552, false);
    // The unsigned product wraps modulo 2^32, which is well defined, and the cast keeps its bits
    // 13 to 20. The bytes look random yet are the same in each run.
    for (int i = 0; i < capture::SampleCount; ++i)
        noise.samples[i] = std::uint8_t((i * 2654435761u) >> 13);
    noise.marker1X = 0;
    noise.marker2X = 1343;
    noise.triggerPos = 1999;
    QTest::newRow("scrambled bytes, markers at the borders, trigger at the end") << noise;

    Scene zoomNoise = noise;
    zoomNoise.start = 37;
    zoomNoise.end = 148;
    zoomNoise.p = 12;
    zoomNoise.marker1X = 700;
    zoomNoise.marker2X = 12;
    // Column (38 - 37) * 12 = 12, the same as marker 2's, so this scene also checks which line
    // lies on top.
    zoomNoise.triggerPos = 38;
    QTest::newRow("scrambled bytes zoomed") << zoomNoise;

    // Every channel changes at every sample: the most edges a view can have.
    Scene worst = Counter(700, false);
    for (int i = 0; i < capture::SampleCount; ++i)
        worst.samples[i] = std::uint8_t(i & 1 ? 0xFF : 0x00);
    QTest::newRow("every channel changes at every sample") << worst;
    Scene worstZoomed = worst;
    // The width of a sample and the end belong together: 12 columns each leave room for 112
    // samples.
    worstZoomed.p = 12;
    worstZoomed.end = worst.start + 111;
    QTest::newRow("every channel changes at every sample, zoomed") << worstZoomed;
}

void WaveformTest::matchesRules()
{
    QFETCH(Scene, scene);
    const Rendered out = Render(scene);
    // An empty string means no difference; comparing with QString() makes a failure print where
    // the pictures part.
    QCOMPARE(testref::FirstDifference(out.digital, testref::ReferenceDigital(scene)), QString());
    QCOMPARE(testref::FirstDifference(out.analog, testref::ReferenceAnalog(scene)), QString());
}

void WaveformTest::allZeroIsFlat()
{
    Scene scene;
    // Both markers stand in a column that is not looked at below, and the trigger line is off,
    // leaving traces and frame.
    scene.marker1X = scene.marker2X = 600;
    scene.triggerPos = -1;
    const Rendered out = Render(scene);
    for (int x : {0, 1, 2, 3, 700, 1342, 1343}) {
        for (int y = 1; y < 196; ++y) {
            // Channel k rests at row 24 * k + 24, so the eight low levels are rows 24 to 192. They
            // cover the frame in the two border columns.
            const QRgb want = (y % 24 == 0) ? Yellow : (x == 0 || x == 1343) ? Silver : Black;
            QCOMPARE(At(out.digital, x, y), want);
        }
        QCOMPARE(At(out.digital, x, 0), Silver);
        QCOMPARE(At(out.digital, x, 196), Silver);
        for (int y = 1; y < 134; ++y) {
            // A byte lies at row 128 - byte / 2, so zero is row 128.
            const QRgb want = (y == 128) ? Fuchsia : (x == 0 || x == 1343) ? Silver : Black;
            QCOMPARE(At(out.analog, x, y), want);
        }
    }
}

void WaveformTest::edgeAtLeftBorderOfLaterSample()
{
    Scene scene;
    scene.samples[1] = 0x01; // channel 0 rises at sample 1 and falls at sample 2
    scene.marker1X = scene.marker2X = 1000;
    const Rendered out = Render(scene);
    for (int y = 12; y <= 24; ++y) {
        // Sample 1 starts at column 3 and sample 2 at column 6. Each edge joins the high row 12 to
        // the low row 24, both ends included, in the first column of the later sample.
        QCOMPARE(At(out.digital, 3, y), Yellow);
        QCOMPARE(At(out.digital, 6, y), Yellow);
    }
    for (int y = 13; y <= 23; ++y)
        for (int x : {2, 4, 5, 7})
            QCOMPARE(At(out.digital, x, y), Black);
    QCOMPARE(At(out.digital, 2, 24), Yellow);
    QCOMPARE(At(out.digital, 2, 12), Black);
    QCOMPARE(At(out.digital, 5, 12), Yellow);
    QCOMPARE(At(out.digital, 5, 24), Black);
    // Bytes 0 and 1 share analog row 128: no step.
    QCOMPARE(At(out.analog, 3, 127), Black);
}

void WaveformTest::zoomWidensSamples()
{
    Scene scene = Counter(0, true);
    scene.marker1X = scene.marker2X = 1000;
    const Rendered out = Render(scene);
    // Channel 1 rises at sample 2: column 24. Sample 0..1 fill columns 0..23 at its low level.
    for (int y = 36; y <= 48; ++y)
        QCOMPARE(At(out.digital, 24, y), Yellow);
    QCOMPARE(At(out.digital, 23, 48), Yellow);
    QCOMPARE(At(out.digital, 23, 40), Black);
    // Column 35 is the last of sample 2, still high at row 36. Byte 3 has bit 1 set too, so no
    // edge follows at column 36.
    QCOMPARE(At(out.digital, 35, 36), Yellow);
    QCOMPARE(At(out.digital, 48, 42), Yellow); // and falls at sample 4: column 48
    QCOMPARE(At(out.digital, 36, 42), Black);
    // Bytes 110 and 111, the last two shown, share row 73 up to the right border; 109 lies at 74.
    QCOMPARE(At(out.analog, 1343, 73), Fuchsia);
    // Sample 110 starts at 110 * 12 = 1320. Its step up from row 74 is drawn in that column, which
    // therefore shows both rows.
    QCOMPARE(At(out.analog, 1320, 73), Fuchsia);
    QCOMPARE(At(out.analog, 1319, 73), Black);
    QCOMPARE(At(out.analog, 1320, 74), Fuchsia);
    QCOMPARE(At(out.analog, 1321, 74), Black);
}

void WaveformTest::edgeAtColumnZeroFromEarlierSample()
{
    Scene scene;
    // The sample just before the view is high and the first one shown is low, so the fall belongs
    // to column 0 although its cause lies outside the view.
    scene.samples[99] = 0xFF;
    scene.start = 100;
    scene.end = 547;
    scene.marker1X = scene.marker2X = 1000;
    const Rendered out = Render(scene);
    for (int k = 0; k < 8; ++k)
        for (int y = 24 * k + 12; y <= 24 * k + 24; ++y)
            QCOMPARE(At(out.digital, 0, y), Yellow);
    for (int y = 1; y <= 128; ++y)
        QCOMPARE(At(out.analog, 0, y), Fuchsia);
    // The step from row 1 down to row 128 takes one column; the next shows the level alone.
    QCOMPARE(At(out.analog, 1, 1), Black);

    // The same view at sample 0 has no earlier sample: column 0 shows only the level.
    scene.samples[0] = 0xFF;
    scene.samples[99] = 0;
    scene.start = 0;
    scene.end = 447;
    // Keeps a trigger line out of column 0, where the frame must be seen.
    scene.triggerPos = -1;
    const Rendered first = Render(scene);
    // Row 18 lies between the high row 12 and the low row 24: an edge would make it yellow,
    // without one the frame shows.
    QCOMPARE(At(first.digital, 0, 18), Silver);
    QCOMPARE(At(first.digital, 0, 12), Yellow);
    QCOMPARE(At(first.analog, 0, 1), Fuchsia);
    QCOMPARE(At(first.analog, 0, 2), Silver);
}

void WaveformTest::triggerLine_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("triggerPos");
    // The column is (triggerPos - start) * p, as in (647 - 200) * 3 = 1341 or, zoomed, (311 - 200)
    // * 12 = 1332.
    QTest::addColumn<int>("column"); // -1: no line
    QTest::newRow("inside") << 0 << false << 100 << 300;
    QTest::newRow("at the first sample") << 200 << false << 200 << 0;
    QTest::newRow("at ViewEnd") << 200 << false << 647 << 1341;
    QTest::newRow("at ViewEnd zoomed") << 200 << true << 311 << 1332;
    QTest::newRow("just after ViewEnd") << 200 << false << 648 << -1;
    QTest::newRow("just before ViewStart") << 200 << false << 199 << -1;
    QTest::newRow("negative") << 0 << false << -3 << -1;
    QTest::newRow("above 1999") << 1552 << false << 2000 << -1;
    QTest::newRow("far above 1999") << 1552 << false << 70000 << -1;
}

void WaveformTest::triggerLine()
{
    QFETCH(int, start);
    QFETCH(bool, zoom);
    QFETCH(int, triggerPos);
    QFETCH(int, column);
    Scene scene = Counter(start, zoom);
    // Flattens the traces but keeps the start, end and zoom that Counter set.
    scene.samples.fill(0);
    scene.triggerPos = triggerPos;
    scene.marker1X = scene.marker2X = 1000;
    const Rendered out = Render(scene);
    QCOMPARE(testref::FirstDifference(out.digital, testref::ReferenceDigital(scene)), QString());
    int redColumns = 0;
    for (int x = 0; x < 1344; ++x)
        if (At(out.digital, x, 100) == Red) {
            ++redColumns;
            // With column -1 this fails at the first red column found, since x starts at 0.
            QCOMPARE(x, column);
            QCOMPARE(At(out.digital, x, 0), Red);
            QCOMPARE(At(out.digital, x, 195), Red);
            QCOMPARE(At(out.digital, x, 196), Silver); // line to leaves its end point out
        }
    // Needed because the checks in the loop do not run when no red column turns up: a missing line
    // would pass without this count.
    QCOMPARE(redColumns, column < 0 ? 0 : 1);
}

void WaveformTest::linesCrossInOrder()
{
    Scene scene = Counter(0, false);
    // Sample 100 starts at column 100 * 3 = 300.
    scene.triggerPos = 100;
    scene.marker1X = 300; // all three in one column: the trigger wins
    scene.marker2X = 300;
    Rendered out = Render(scene);
    for (int y : {0, 24, 100, 195})
        QCOMPARE(At(out.digital, 300, y), Red);

    scene.marker2X = 600; // both markers in one column, no trigger there: marker 2 wins
    scene.marker1X = 600;
    out = Render(scene);
    for (int y : {0, 24, 100, 195})
        QCOMPARE(At(out.digital, 600, y), Lime);
    QCOMPARE(At(out.digital, 600, 196), Silver);

    scene.marker2X = 601; // marker 1 alone lies over the traces
    out = Render(scene);
    // Sample 200 starts at column 600 and its byte is even, so channel 0 is low and its trace
    // passes row 24 in both columns. The marker colours show that the lines are drawn over it.
    QCOMPARE(At(out.digital, 600, 24), Aqua);
    QCOMPARE(At(out.digital, 601, 24), Lime);
}

void WaveformTest::lastSampleCutAtTheBorder_data()
{
    QTest::addColumn<Scene>("scene");
    // 100 = 33 * 3 + 1 leaves one column of the last sample, 50 = 4 * 12 + 2 leaves two, and 1343
    // = 111 * 12 + 11 leaves eleven.
    QTest::addColumn<int>("width"); // not a whole number of samples
    Scene worst = Counter(700, false);
    for (int i = 0; i < capture::SampleCount; ++i)
        worst.samples[i] = std::uint8_t(i & 1 ? 0xFF : 0x00);
    Scene worstZoomed = worst;
    worstZoomed.p = 12;
    worstZoomed.end = worst.start + 111;
    Scene noise = Counter(37, true);
    for (int i = 0; i < capture::SampleCount; ++i)
        noise.samples[i] = std::uint8_t((i * 2654435761u) >> 13);
    QTest::newRow("every channel changes, one column of the last sample") << worst << 100;
    QTest::newRow("every channel changes, zoomed, two columns of the last") << worstZoomed << 50;
    QTest::newRow("scrambled bytes zoomed, all but one column of the last") << noise << 1343;
    QTest::newRow("counter, two columns of the last") << Counter(900, false) << 1343;
}

void WaveformTest::lastSampleCutAtTheBorder()
{
    QFETCH(Scene, scene);
    QFETCH(int, width);
    scene.marker1X = scene.marker2X = 1343; // the lines lie right of the narrower image
    scene.triggerPos = -1;
    // The end stays that of the full 1344 columns, so the drawing has to stop at the image's right
    // border by itself.
    const display::WaveformView view{scene.samples, scene.start, scene.end, scene.p, 0, 0, -1};
    QImage digital(width, 197, QImage::Format_RGB32), analog(width, 135, QImage::Format_RGB32);
    // Garbage again, so a column left undrawn differs from the reference.
    digital.fill(0x123456);
    analog.fill(0x654321);
    display::DrawDigitalTraces(digital, view, display::Sides::Open);
    display::DrawAnalogTraces(analog, view, display::Sides::Open);
    // Column 0 of the whole area is its frame; the open strip has none.
    const QRect inside(1, 0, width - 1, 197), analogInside(1, 0, width - 1, 135);
    // The reference is drawn at full width and then cropped: the cut sample must look like the
    // first columns of the whole one.
    QCOMPARE(testref::FirstDifference(digital.copy(inside), testref::ReferenceDigital(scene).copy(inside)), QString());
    QCOMPARE(testref::FirstDifference(analog.copy(analogInside), testref::ReferenceAnalog(scene).copy(analogInside)),
             QString());
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(WaveformTest)
#include "test_waveform.moc"
