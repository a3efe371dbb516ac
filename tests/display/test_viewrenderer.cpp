// SPDX-License-Identifier: GPL-3.0-or-later
// Views drawn one after another into the same pictures, the way scrolling, zooming and marker
// clicks draw them: each picture must be exactly the picture of its view alone, and a screen
// brought up to date from what the pictures say changed must show it too.
#include "display/ViewRenderer.h"
#include "tests/display/ComposeInto.h"
#include "tests/support/ReferencePicture.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <utility>
#include <vector>

namespace {

struct Step {
    int start;
    bool zoom;
    int marker1X = 15;
    int marker2X = 30;
    int triggerPos = 100;
};

capture::SampleArray Noise(quint32 seed)
{
    QRandomGenerator random(seed);
    capture::SampleArray samples;
    for (auto& sample : samples)
        sample = std::uint8_t(random.bounded(256));
    return samples;
}

capture::SampleArray EveryChannelEverySample()
{
    capture::SampleArray samples;
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[std::size_t(i)] = std::uint8_t(i & 1 ? 0xFF : 0x00);
    return samples;
}

testref::Scene SceneOf(const capture::SampleArray& samples, const Step& step)
{
    testref::Scene scene;
    scene.samples = samples;
    scene.start = step.start;
    scene.p = step.zoom ? 12 : 3;
    scene.end = step.start + 1344 / scene.p - 1;
    scene.marker1X = step.marker1X;
    scene.marker2X = step.marker2X;
    scene.triggerPos = step.triggerPos;
    return scene;
}

struct Rings {
    display::RingPicture digital{{1344, 197}};
    display::RingPicture analog{{1344, 135}};

    void Render(display::ViewRenderer& renderer, const testref::Scene& scene)
    {
        renderer.Render(
            digital, analog,
            {scene.samples, scene.start, scene.end, scene.p, scene.marker1X, scene.marker2X, scene.triggerPos});
    }
};

// What an area's screen shows when it follows only the changes its ring reports: its pixels
// moved as the picture moved, then the columns drawn since copied from the picture. What the
// move uncovers is magenta until something is copied there.
class Screen {
public:
    // picture is the ring composed, which the caller has at hand.
    void Follow(display::RingPicture& ring, const QImage& picture)
    {
        const display::RingPicture::Change change = ring.TakeChange();
        if (change.whole || pixels_.isNull()) {
            Copy(picture, pixels_);
            return;
        }
        // The two buffers take turns, so a step allocates nothing.
        if (moved_.size() != pixels_.size())
            moved_ = QImage(pixels_.size(), pixels_.format());
        QPainter painter(&moved_);
        const QRect kept = moved_.rect() & moved_.rect().translated(-change.moved, 0);
        painter.fillRect(QRegion(moved_.rect()).subtracted(kept).boundingRect(), Qt::magenta);
        painter.drawImage(-change.moved, 0, pixels_);
        for (const QRect& drawn : change.drawn)
            painter.drawImage(drawn.topLeft(), picture, drawn);
        painter.end();
        std::swap(pixels_, moved_);
    }
    const QImage& Pixels() const { return pixels_; }

private:
    // A deep copy into to's own buffer: sharing picture's would make its next composition copy it.
    static void Copy(const QImage& from, QImage& to)
    {
        if (to.size() != from.size())
            to = QImage(from.size(), from.format());
        QPainter painter(&to);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, from);
    }

    QImage pixels_;
    QImage moved_;
};

QString Difference(const char* area, const QImage& actual, const QImage& expected)
{
    const QString difference = testref::FirstDifference(actual, expected);
    return difference.isEmpty() ? QString() : QString::fromLatin1(area) + QStringLiteral(": ") + difference;
}

// Views drawn in turn into the same rings, each compared with the same view drawn afresh; every
// so often also with the pixels worked out from the drawing rules, which take their time.
class Pictures {
public:
    QString Draw(const capture::SampleArray& samples, const Step& step)
    {
        const testref::Scene scene = SceneOf(samples, step);
        kept_.Render(renderer_, scene);
        display::ViewRenderer knowsNothing;
        fresh_.Render(knowsNothing, scene);
        // Each picture composed once: the comparisons are most of the test's time.
        testdisplay::ComposeInto(kept_.digital, digital_);
        testdisplay::ComposeInto(kept_.analog, analog_);
        testdisplay::ComposeInto(fresh_.digital, freshDigital_);
        testdisplay::ComposeInto(fresh_.analog, freshAnalog_);
        const QImage &digital = digital_, &analog = analog_, &freshDigital = freshDigital_, &freshAnalog = freshAnalog_;
        digitalScreen_.Follow(kept_.digital, digital);
        analogScreen_.Follow(kept_.analog, analog);
        QString difference = Difference("digital", digital, freshDigital) + Difference("analog", analog, freshAnalog) +
                             Difference("digital screen", digitalScreen_.Pixels(), freshDigital) +
                             Difference("analog screen", analogScreen_.Pixels(), freshAnalog);
        if (difference.isEmpty() && ++drawn_ % 40 == 1)
            difference = Difference("digital, by the rules", digital, testref::ReferenceDigital(scene)) +
                         Difference("analog, by the rules", analog, testref::ReferenceAnalog(scene));
        return difference;
    }

private:
    display::ViewRenderer renderer_;
    Rings kept_;
    Rings fresh_;
    Screen digitalScreen_;
    Screen analogScreen_;
    QImage digital_, analog_, freshDigital_, freshAnalog_;
    int drawn_ = 0;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class ViewRendererTest : public QObject {
    Q_OBJECT

private slots:
    void stepsMatchTheirViews_data();
    void stepsMatchTheirViews();
    void randomWalkMatchesEveryView_data();
    void randomWalkMatchesEveryView();
    void newSamplesInPlaceAreDrawn();
};

void ViewRendererTest::stepsMatchTheirViews_data()
{
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::newRow("one sample on, round the ring and on") << [] {
        std::vector<Step> steps;
        for (int start = 0; start <= 600; ++start)
            steps.push_back({start, false});
        return steps;
    }();
    QTest::newRow("one sample back from the end, zoomed") << [] {
        std::vector<Step> steps;
        for (int start = 1888; start >= 1700; --start)
            steps.push_back({start, true});
        return steps;
    }();
    QTest::newRow("jumps just below and at a whole view")
        << std::vector<Step>{{0, false}, {447, false}, {0, false}, {448, false}, {1552, false}, {1105, false}};
    QTest::newRow("zoom switched on and off on the way")
        << std::vector<Step>{{100, false}, {101, false}, {101, true}, {150, true}, {149, true}, {149, false}};
    QTest::newRow("lines move while the view stands and while it moves")
        << std::vector<Step>{{500, false, 0, 1343, 500},  {500, false, 1343, 0, 947},  {501, false, 1343, 0, 947},
                             {502, false, 700, 700, 502}, {503, false, 3, 1340, 2000}, {600, false, 4, 5, 601},
                             {599, false, -1, 1344, 599}, {598, false, 15, 30, 1046}};
    QTest::newRow("trigger line scrolled in and out") << std::vector<Step>{{0, false, 15, 30, 448},
                                                                           {1, false, 15, 30, 448},
                                                                           {2, false, 15, 30, 448},
                                                                           {1, false, 15, 30, 448},
                                                                           {0, false, 15, 30, 448}};
}

void ViewRendererTest::stepsMatchTheirViews()
{
    QFETCH(std::vector<Step>, steps);
    for (const capture::SampleArray& samples : {Noise(7), EveryChannelEverySample()}) {
        Pictures pictures;
        for (const Step& step : steps) {
            const QString difference = pictures.Draw(samples, step);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("view at %1%2: %3")
                                                          .arg(step.start)
                                                          .arg(step.zoom ? QStringLiteral(" zoomed") : QString())
                                                          .arg(difference)));
        }
    }
}

void ViewRendererTest::randomWalkMatchesEveryView_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1u, 2u, 3u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void ViewRendererTest::randomWalkMatchesEveryView()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const capture::SampleArray samples = Noise(seed + 100);
    Pictures pictures;
    Step step{0, false};
    for (int i = 0; i < 400; ++i) {
        const int roll = random.bounded(20);
        if (roll == 0)
            step.zoom = !step.zoom;
        else if (roll == 1)
            step.marker1X = random.bounded(1344);
        else if (roll == 2)
            step.triggerPos = step.start + random.bounded(600) - 50;
        const int maximum = 2000 - 1344 / (step.zoom ? 12 : 3);
        const int shift = roll < 12 ? random.bounded(3) - 1 : random.bounded(-500, 500);
        step.start = std::clamp(step.start + shift, 0, maximum);
        const QString difference = pictures.Draw(samples, step);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("step %1, view at %2: %3").arg(i).arg(step.start).arg(difference)));
    }
}

void ViewRendererTest::newSamplesInPlaceAreDrawn()
{
    // A capture taken over into the same array, then the view moved by one sample.
    capture::SampleArray samples = Noise(11);
    Pictures pictures;
    QCOMPARE(pictures.Draw(samples, {300, false}), QString());
    samples = Noise(12);
    QCOMPARE(pictures.Draw(samples, {301, false}), QString());
    samples[1000] ^= 0xFF;
    QCOMPARE(pictures.Draw(samples, {301, false}), QString());
}

QTEST_MAIN(ViewRendererTest)
#include "test_viewrenderer.moc"
