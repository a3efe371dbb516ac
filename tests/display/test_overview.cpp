// SPDX-License-Identifier: GPL-3.0-or-later
// The overview's picture of a whole capture and its arithmetic: which samples a column stands for,
// where the view's frame goes, and where a click puts the view.
#include "capture/ViewSpan.h"
#include "display/Overview.h"

#include <QTest>

namespace {

// Channel 0 high from sample 1000, channel 1 changing every sample, channel 2 low, channel 3 high
// at sample 500 alone.
capture::SampleArray Lanes()
{
    capture::SampleArray samples{};
    for (int s = 0; s < capture::SampleCount; ++s)
        samples[std::size_t(s)] = std::uint8_t((s >= 1000 ? 1 : 0) | (s % 2 ? 2 : 0) | (s == 500 ? 8 : 0));
    return samples;
}

enum Drawn { Low, High, Bar, Broken };

// What a column shows of a channel: only the lane's low line, only its high line, or both.
Drawn Shown(const QImage& picture, int x, int channel)
{
    const int top = channel * display::OverviewLaneHeight + 1;
    const int bottom = top + display::OverviewLaneHeight - 3;
    const bool high = picture.pixel(x, top) == qRgb(0, 0, 0);
    const bool low = picture.pixel(x, bottom) == qRgb(0, 0, 0);
    if (high && low) {
        for (int y = top; y <= bottom; ++y)
            if (picture.pixel(x, y) != qRgb(0, 0, 0))
                return Broken; // a bar has no gap
        return Bar;
    }
    return high ? High : (low ? Low : Broken);
}

} // namespace

class OverviewTest : public QObject {
    Q_OBJECT

private slots:
    void columnsCoverEverySampleOnce();
    void pictureShowsLevelsAndChanges_data();
    void pictureShowsLevelsAndChanges();
    void frameCoversTheView_data();
    void frameCoversTheView();
    void clickCentresTheView_data();
    void clickCentresTheView();
};

void OverviewTest::columnsCoverEverySampleOnce()
{
    for (int width : {1344, 1000, 2000, 4000}) {
        QCOMPARE(display::OverviewSampleAt(0, width), 0);
        QCOMPARE(display::OverviewSampleAt(width, width), capture::SampleCount);
        for (int x = 0; x < width; ++x)
            QVERIFY(display::OverviewSampleAt(x, width) <= display::OverviewSampleAt(x + 1, width));
        // A sample's column is the first that stands for it.
        for (int s = 0; s < capture::SampleCount; ++s) {
            const int x = display::OverviewColumnOf(s, width);
            QVERIFY2(display::OverviewSampleAt(x, width) >= s, qPrintable(QString::number(s)));
            QVERIFY(x == 0 || display::OverviewSampleAt(x - 1, width) < s);
        }
    }
}

void OverviewTest::pictureShowsLevelsAndChanges_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("drawn");
    // Two samples a column.
    QTest::newRow("low before the edge") << 1000 << 499 << 0 << int(Low);
    QTest::newRow("high after it") << 1000 << 500 << 0 << int(High);
    QTest::newRow("changing") << 1000 << 17 << 1 << int(Bar);
    QTest::newRow("always low") << 1000 << 999 << 2 << int(Low);
    QTest::newRow("one high sample") << 1000 << 250 << 3 << int(Bar);
    QTest::newRow("next to it") << 1000 << 251 << 3 << int(Low);
    // Two columns a sample: each shows its one sample's level.
    QTest::newRow("wide, the single sample") << 4000 << 1001 << 3 << int(High);
    QTest::newRow("wide, one sample of a change") << 4000 << 34 << 1 << int(High); // sample 17
    QTest::newRow("wide, the next") << 4000 << 36 << 1 << int(Low);
    // The window's width: not a whole number of samples a column.
    QTest::newRow("window width, edge column") << 1344 << display::OverviewColumnOf(1000, 1344) << 0 << int(High);
    QTest::newRow("window width, before") << 1344 << display::OverviewColumnOf(1000, 1344) - 1 << 0 << int(Low);
}

void OverviewTest::pictureShowsLevelsAndChanges()
{
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(int, channel);
    const QImage picture = display::OverviewPicture(Lanes(), width);
    QCOMPARE(picture.size(), QSize(width, capture::ChannelCount * display::OverviewLaneHeight));
    QTEST(int(Shown(picture, x, channel)), "drawn");
}

void OverviewTest::frameCoversTheView_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::newRow("start") << 2000 << 0 << false << 0 << 448;
    QTest::newRow("end") << 2000 << 1552 << false << 1552 << 2000;
    QTest::newRow("zoomed") << 2000 << 100 << true << 100 << 212;
    QTest::newRow("half the width") << 1000 << 0 << false << 0 << 224;
    QTest::newRow("window width") << 1344 << 1552 << false << 1043 << 1344;
}

void OverviewTest::frameCoversTheView()
{
    QFETCH(int, width);
    QFETCH(int, viewStart);
    QFETCH(bool, zoom);
    const display::OverviewSpan span = display::OverviewViewSpan(viewStart, zoom, width);
    QTEST(span.left, "left");
    QTEST(span.right, "right");
}

void OverviewTest::clickCentresTheView_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("viewStart");
    // Width 1000: column x stands for sample 2x.
    QTest::newRow("middle") << 500 << false << 1000 - 224;
    QTest::newRow("middle, zoomed") << 500 << true << 1000 - 56;
    QTest::newRow("left edge") << 10 << false << 0;
    QTest::newRow("right edge") << 999 << false << capture::ScrollMaximum(false);
    QTest::newRow("right edge, zoomed") << 999 << true << capture::ScrollMaximum(true);
    QTest::newRow("dragged past the end") << 1500 << false << capture::ScrollMaximum(false);
    QTest::newRow("dragged before the start") << -40 << false << 0;
}

void OverviewTest::clickCentresTheView()
{
    QFETCH(int, x);
    QFETCH(bool, zoom);
    QTEST(display::OverviewViewStartAt(x, zoom, 1000), "viewStart");
}

QTEST_GUILESS_MAIN(OverviewTest)
#include "test_overview.moc"
