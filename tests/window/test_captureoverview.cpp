// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder window's overview over the capture model: it draws the whole capture, frames the
// view, and a click, a drag or a key moves the view through the model.
#include "capture/ShownCapture.h"
#include "capture/ViewSpan.h"
#include "display/Overview.h"
#include "display/ViewGeometry.h"
#include "window/CaptureOverview.h"

#include <QTest>

namespace {

// Sample s holds the low eight bits of s, so the values climb 0 to 255 and start over: sample 1000
// is 232. All channels change somewhere, so the picture can't match that of an empty capture.
capture::Recording Counter()
{
    capture::Recording recording;
    for (int s = 0; s < capture::SampleCount; ++s)
        recording.Samples[std::size_t(s)] = std::uint8_t(s);
    return recording;
}

} // namespace

class CaptureOverviewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { overview_.reset(); }
    void followsTheRecording();
    void framesTheView_data();
    void framesTheView();
    void clickAndDragMoveTheView();
    void keysMoveTheView();

private:
    // One model serves all the tests, so init has to set it back. It is declared before the
    // widget, which refers to it and so has to be destroyed first.
    capture::ShownCapture shown_;
    std::unique_ptr<window::CaptureOverview> overview_;
};

// Runs before each test and each data row. The model is put back to an unzoomed, empty capture at
// sample 0 before the widget is built on it, so nothing an earlier test did shows in the new one.
void CaptureOverviewTest::init()
{
    shown_.SetZoom(false);
    shown_.SetViewStart(0);
    shown_.SetRecording({});
    overview_ = std::make_unique<window::CaptureOverview>(shown_, display::DrawWidth);
    overview_->show();
    QVERIFY(QTest::qWaitForWindowExposed(overview_.get()));
}

void CaptureOverviewTest::followsTheRecording()
{
    QCOMPARE(overview_->Picture(), display::OverviewPicture(capture::SampleArray{}, display::DrawWidth));
    shown_.SetRecording(Counter());
    QCOMPARE(overview_->Picture(), display::OverviewPicture(Counter().Samples, display::DrawWidth));
    // Without this, a picture that ignores its samples would pass both comparisons above.
    QVERIFY(overview_->Picture() != display::OverviewPicture(capture::SampleArray{}, display::DrawWidth));
}

void CaptureOverviewTest::framesTheView_data()
{
    QTest::addColumn<int>("viewStart");
    QTest::addColumn<bool>("zoom");
    QTest::newRow("start") << 0 << false;
    QTest::newRow("middle") << 700 << false;
    // The largest start there is when zoomed. The frame then ends with the picture and only its
    // left side has white to check; "start" is the reverse, and "middle" checks both sides.
    QTest::newRow("end, zoomed") << capture::ScrollMaximum(true) << true;
}

void CaptureOverviewTest::framesTheView()
{
    QFETCH(int, viewStart);
    QFETCH(bool, zoom);
    shown_.SetZoom(zoom);
    shown_.SetViewStart(viewStart);
    // The span is half open: right - 1 is the frame's last column and right the first one outside
    // it.
    const display::OverviewSpan span = display::OverviewViewSpan(viewStart, zoom, display::DrawWidth);
    // The frame is looked for in the grabbed widget because Picture() is the bare capture without
    // it.
    const QImage picture = overview_->grab().toImage();
    const QColor frame = overview_->palette().color(QPalette::Highlight);
    // The frame's edges in the highlight colour; outside them the picture's white, on a line that
    // all-low samples leave empty.
    const int y = 2;
    QCOMPARE(picture.pixelColor(span.left, y), frame);
    QCOMPARE(picture.pixelColor(span.right - 1, y), frame);
    if (span.left > 0)
        QCOMPARE(picture.pixelColor(span.left - 1, y), QColor(Qt::white));
    if (span.right < display::DrawWidth)
        QCOMPARE(picture.pixelColor(span.right, y), QColor(Qt::white));
}

void CaptureOverviewTest::clickAndDragMoveTheView()
{
    QTest::mouseClick(overview_.get(), Qt::LeftButton, {}, QPoint(672, 10)); // sample 1000
    QCOMPARE(shown_.ViewStart(), 1000 - capture::SamplesPerView(false) / 2);
    // A drag follows the mouse, and stops at the ends of the scroll range.
    QTest::mousePress(overview_.get(), Qt::LeftButton, {}, QPoint(100, 10));
    // Half a view left of the sample under x = 100 would be before the capture, so the start stops
    // at 0.
    QCOMPARE(shown_.ViewStart(), 0);
    // Left is given as a button held, not as the one that changed: that makes this move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(1300, 10), overview_->mapToGlobal(QPointF(1300, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(overview_.get(), &move);
    QCOMPARE(shown_.ViewStart(), capture::ScrollMaximum(false));
    QTest::mouseRelease(overview_.get(), Qt::LeftButton, {}, QPoint(1300, 10));
    // The right button is for nothing here.
    QTest::mouseClick(overview_.get(), Qt::RightButton, {}, QPoint(672, 10));
    // The view stands at its end here, so a right click that was obeyed would visibly bring it
    // back to sample 1000.
    QCOMPARE(shown_.ViewStart(), capture::ScrollMaximum(false));
}

void CaptureOverviewTest::keysMoveTheView()
{
    QCOMPARE(overview_->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(overview_.get(), Qt::Key_Right);
    // An arrow moves a quarter of the view and a page key the whole of it: 448 / 4 = 112, then 112
    // + 448 = 560.
    QCOMPARE(shown_.ViewStart(), 112);
    QTest::keyClick(overview_.get(), Qt::Key_PageDown);
    QCOMPARE(shown_.ViewStart(), 560);
    shown_.SetZoom(true);
    QTest::keyClick(overview_.get(), Qt::Key_Left);
    // Zoomed, the view is a quarter as wide, so the arrow's step shrinks to 28: 560 - 28 = 532.
    QCOMPARE(shown_.ViewStart(), 532);
    QTest::keyClick(overview_.get(), Qt::Key_PageUp);
    QTest::keyClick(overview_.get(), Qt::Key_PageUp);
    QTest::keyClick(overview_.get(), Qt::Key_PageUp);
    QTest::keyClick(overview_.get(), Qt::Key_PageUp);
    QTest::keyClick(overview_.get(), Qt::Key_PageUp);
    // Pages of 112 lead from 532 to 420, 308, 196 and 84; the fifth would pass the beginning and
    // stops at 0.
    QCOMPARE(shown_.ViewStart(), 0);
}

QTEST_MAIN(CaptureOverviewTest)
#include "test_captureoverview.moc"
