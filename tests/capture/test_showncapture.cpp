// SPDX-License-Identifier: GPL-3.0-or-later
// The capture shown: the view kept to the scroll range, and what each change reports.
#include "capture/ShownCapture.h"

#include <QSignalSpy>
#include <QTest>

using Change = capture::ShownCapture::Change;
using Changes = capture::ShownCapture::Changes;

// Drives one ShownCapture through its setters and reads back what it then shows. A table row gives
// a requested start and the first and last sample that should be visible, both counted in. The
// other tests listen to the Changed signal and compare the set of flags it carries. Each test
// builds its own object, so no view, zoom or marker passes from one to the next.
class ShownCaptureTest : public QObject {
    Q_OBJECT

private slots:
    void viewStaysInTheScrollRange_data();
    void viewStaysInTheScrollRange();
    void zoomKeepsTheStartWhereItFits_data();
    void zoomKeepsTheStartWhereItFits();
    void eachChangeNamesWhatItSet();
    void recordingIsTakenWhole();
};

void ShownCaptureTest::viewStaysInTheScrollRange_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // The normal view spans 448 samples, so the last start that fits is 2000 - 448 = 1552.
    QTest::newRow("before the first") << false << -5 << 0 << 447;
    QTest::newRow("last full view") << false << 1552 << 1552 << 1999;
    QTest::newRow("one beyond") << false << 1553 << 1552 << 1999;
    // Zoomed, the view spans 112 samples: 1000 to 1111 here, and the last start is 2000 - 112 =
    // 1888.
    QTest::newRow("zoomed, inside") << true << 1000 << 1000 << 1111;
    QTest::newRow("zoomed, last") << true << 1888 << 1888 << 1999;
    QTest::newRow("zoomed, far beyond") << true << 5000 << 1888 << 1999;
}

void ShownCaptureTest::viewStaysInTheScrollRange()
{
    QFETCH(bool, zoom);
    QFETCH(int, requested);
    capture::ShownCapture shown;
    // The zoom has to be set first because it decides the limit: in the normal view, 1888 would be
    // cut to 1552.
    shown.SetZoom(zoom);
    shown.SetViewStart(requested);
    QTEST(shown.ViewStart(), "start");
    QTEST(shown.ViewEnd(), "end");
    // The combined setter has to apply the same limit to the start and leave the markers as given.
    shown.SetViewAndMarkers(requested, 7, 9);
    QTEST(shown.ViewStart(), "start");
    QCOMPARE(shown.Marker1X(), 7);
    QCOMPARE(shown.Marker2X(), 9);
}

void ShownCaptureTest::zoomKeepsTheStartWhereItFits_data()
{
    QTest::addColumn<int>("zoomedStart");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("fits") << 1000 << 1000 << 1447;
    QTest::newRow("at the normal maximum") << 1552 << 1552 << 1999;
    // 1800 fits while zoomed, but a normal view from there would end at 2247, so the start falls
    // back to 1552.
    QTest::newRow("beyond it") << 1800 << 1552 << 1999;
}

void ShownCaptureTest::zoomKeepsTheStartWhereItFits()
{
    QFETCH(int, zoomedStart);
    capture::ShownCapture shown;
    shown.SetZoom(true);
    shown.SetViewStart(zoomedStart);
    QCOMPARE(shown.ViewStart(), zoomedStart);
    shown.SetZoom(false);
    QVERIFY(!shown.Zoom());
    QTEST(shown.ViewStart(), "start");
    QTEST(shown.ViewEnd(), "end");
}

void ShownCaptureTest::eachChangeNamesWhatItSet()
{
    capture::ShownCapture shown;
    QSignalSpy changed(&shown, &capture::ShownCapture::Changed);
    // Takes the oldest signal off the list, so a setter that reports twice leaves one over for the
    // next comparison or the final count.
    const auto last = [&] { return changed.takeFirst().at(0).value<Changes>(); };

    shown.SetRateIndex(4);
    QCOMPARE(last(), Changes(Change::Rate));
    shown.SetViewStart(10);
    QCOMPARE(last(), Changes(Change::View));
    shown.SetZoom(true);
    // Zooming moves the end of the view even where the start stays at 10, so View is reported too.
    QCOMPARE(last(), Changes(Change::Zoom) | Change::View);
    shown.SetMarkers(1, 2);
    QCOMPARE(last(), Changes(Change::Markers));
    shown.SetViewAndMarkers(3, 4, 5);
    QCOMPARE(last(), Changes(Change::View) | Change::Markers);
    // The same value again is a change as well: the window redraws as a handler does.
    shown.SetMarkers(1, 2);
    QCOMPARE(last(), Changes(Change::Markers));
    QCOMPARE(changed.count(), 0);
}

void ShownCaptureTest::recordingIsTakenWhole()
{
    capture::ShownCapture shown;
    shown.SetZoom(true);
    shown.SetViewAndMarkers(900, 120, 450);
    capture::Recording taken;
    // The cast keeps the low byte, so sample 37 (259) is stored as 3 and neighbouring samples
    // differ.
    for (int i = 0; i < capture::SampleCount; ++i)
        taken.Samples[std::size_t(i)] = std::uint8_t(i * 7);
    taken.TriggerPos = -30;
    taken.RateIndex = -1;
    taken.MissingBytes = 17;
    // Made after the setup calls, so that the count covers SetRecording alone.
    QSignalSpy changed(&shown, &capture::ShownCapture::Changed);

    shown.SetRecording(taken);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<Changes>(), capture::ShownCapture::Recorded);
    QVERIFY(shown.Whole() == taken);
    QCOMPARE(shown.RateIndex(), -1);
    QCOMPARE(shown.MissingBytes(), 17);
    // A new capture leaves the view, the zoom and the markers where they were.
    QCOMPARE(shown.ViewStart(), 900);
    QVERIFY(shown.Zoom());
    QCOMPARE(shown.Marker1X(), 120);
    QCOMPARE(shown.Marker2X(), 450);
}

QTEST_GUILESS_MAIN(ShownCaptureTest)
#include "test_showncapture.moc"
