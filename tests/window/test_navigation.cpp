// SPDX-License-Identifier: GPL-3.0-or-later
// Scrolling, zooming and placing markers on the real window.
#include "tests/support/Captures.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/Windows.h"
#include "window/Unit1.h"

#include "window/Application.h"
#include "window/PaintBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

// Drives the real window through its scroll bar, zoom box, mouse and wheel, then compares the
// capture state, the read-outs and the painted pixels with expected values. The tests share form_,
// which init opens afresh with a known sample pattern and cleanup closes, so no test sees
// another's view or markers. Input goes through Do and SendWheel or straight to the widgets;
// results are read from form_->Capture, the labels and the two pictures. The expected numbers rest
// on a picture 1344 pixels wide, at 3 pixels a sample normally and 12 when zoomed, so 448 or 112
// of the 2000 samples are in view.
class NavigationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void view_data();
    void view();
    void zoomCheckBoxByMouse();
    void captureSetElsewhereIsShown_data();
    void captureSetElsewhereIsShown();
    void markers_data();
    void markers();
    void dragMovesNoMarker();
    void markersKeepTheirColumns();
    void wheel_data();
    void wheel();
    void wheelTurnsLikeTheScrollBar();
    void scrollStepRepaintsOnlyTheSlider_data();
    void scrollStepRepaintsOnlyTheSlider();

private:
    // One step of a navigation script: "zoom", "end" (key), "right" (arrow button) or a position.
    void Do(const QString& step);
    // Positive notches turn the wheel away from the user, negative ones towards the user.
    void SendWheel(QWidget* target, int notches);
    // Both areas hold the picture of samples start..end at the current markers.
    void ExpectPictureOf(int start, int end, int pixelsPerSample);
    // The analog trace at column x stands at the level of sample ViewStart + x / p.
    void ExpectAnalogColumnShowsSample(int x, int pixelsPerSample);

    // Declared before form_, so the directory outlives the window when the test object is
    // destroyed.
    QTemporaryDir config_;
    std::unique_ptr<TForm1> form_;
};

// Runs once, before init opens the first window. The XDG configuration directory is pointed at a
// temporary one, which QTemporaryDir removes at the end.
void NavigationTest::initTestCase()
{
    window::SetUpApplication();
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
}

// Qt Test calls this before each test function and again for each data row, so a row starts at
// sample 0, without zoom and with the markers at 15 and 30.
void NavigationTest::init()
{
    form_ = testsupport::OpenDisconnectedWindow();
    QVERIFY(form_);
    // Neighbouring samples differ in every channel's pattern and in the analog level.
    testsupport::EditRecording(*form_, [](capture::Recording& r) { // as after an acquisition
        // The cast keeps the low eight bits: sample 10 gives 370, stored as 114. Adding i / 256
        // shifts the sequence by one every 256 samples; without it the values would repeat with
        // that period, and a view wrong by 256 samples would look right.
        for (int i = 0; i < capture::SampleCount; ++i)
            r.Samples[i] = std::uint8_t(i * 37 + i / 256);
        r.TriggerPos = 1600;
    });
}

// Runs after failed tests too, so a window left in an odd state is not carried over.
void NavigationTest::cleanup()
{
    form_.reset();
}

// Works through the controls rather than form_->Capture, so the handlers behind them are tested as
// well. Text that is none of the three words is read as a position, and toInt turns a misspelt
// word into 0. Positions outside the scroll bar's current range are clamped by setValue, so "1700"
// without zoom lands on 1552.
void NavigationTest::Do(const QString& step)
{
    if (step == u"zoom")
        form_->ZoomX4->click();
    else if (step == u"end")
        QTest::keyClick(form_->ScrollBar1, Qt::Key_End);
    else if (step == u"right") // the arrow button at the right end
        QTest::mouseClick(form_->ScrollBar1, Qt::LeftButton, {},
                          QPoint(form_->ScrollBar1->width() - 3, form_->ScrollBar1->height() / 2));
    else
        form_->ScrollBar1->setValue(step.toInt());
}

// Builds the event by hand with an angle delta of 120 a notch, Qt's unit for a common wheel step.
// sendEvent delivers it synchronously, so callers can check the result at once.
void NavigationTest::SendWheel(QWidget* target, int notches)
{
    const QPointF at(100, 50);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// An empty text from FirstDifference counts as equal; otherwise the text appears in the failure
// message. A failing QCOMPARE returns from this helper alone: the test is marked as failed, but
// the calling function carries on.
void NavigationTest::ExpectPictureOf(int start, int end, int pixelsPerSample)
{
    // The reference is worked out pixel by pixel, so the window is not checked against itself.
    const testref::Scene scene{
        form_->Capture.Samples(),   start, end, pixelsPerSample, form_->Capture.Marker1X(), form_->Capture.Marker2X(),
        form_->Capture.TriggerPos()};
    QCOMPARE(testref::FirstDifference(form_->PaintBox1->Picture(), testref::ReferenceDigital(scene)), QString());
    QCOMPARE(testref::FirstDifference(form_->PaintBox2->Picture(), testref::ReferenceAnalog(scene)), QString());
}

// Two neighbouring values share a pixel row: 255 and 254 both give row 1, 0 gives row 128, and 185
// gives 70 / 2 + 1 = 36.
void NavigationTest::ExpectAnalogColumnShowsSample(int x, int pixelsPerSample)
{
    const int value = form_->Capture.Samples()[form_->Capture.ViewStart() + x / pixelsPerSample];
    const int row = (255 - value) / 2 + 1;
    QCOMPARE(QColor(form_->PaintBox2->Picture().pixel(x, row)), QColor(0xFF, 0x00, 0xFF));
}

// The maximum is 2000 minus the samples in view: 2000 - 448 = 1552, or 2000 - 112 = 1888 with
// zoom. The end is inclusive, so start 100 ends at 547 normally and at 211 zoomed.
void NavigationTest::view_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("maximum");

    const auto row = [](const char* name, QStringList steps, int start, int end, int maximum) {
        QTest::newRow(name) << steps << start << end << maximum;
    };
    row("at start", {}, 0, 447, 1552);
    row("one arrow step", {"right"}, 1, 448, 1552);
    row("end without zoom", {"end"}, 1552, 1999, 1552);
    row("end with zoom", {"zoom", "end"}, 1888, 1999, 1888);
    row("zoom on at 100", {"100", "zoom"}, 100, 211, 1888);
    row("zoom off again at 100", {"100", "zoom", "zoom"}, 100, 547, 1552);
    // Zooming in keeps the start, so the normal end is no longer the end of the range: 1552 + 111
    // = 1663, with room to scroll on to 1888.
    row("zoom on at the normal end", {"end", "zoom"}, 1552, 1663, 1888);
    row("zoom off from the zoomed end", {"zoom", "end", "zoom"}, 1552, 1999, 1552);
    // These two rows sit on either side of the clamp: 1553 has to be pulled back to 1552 when zoom
    // goes off, while 1552 already fits.
    row("zoom off just above 1552", {"zoom", "1553", "zoom"}, 1552, 1999, 1552);
    row("zoom off exactly at 1552", {"zoom", "1552", "zoom"}, 1552, 1999, 1552);
    row("position beyond the normal maximum", {"1700"}, 1552, 1999, 1552);
}

void NavigationTest::view()
{
    QFETCH(QStringList, steps);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, maximum);

    // The steps build on one another, and only the state after the last one is checked. The empty
    // list checks the window as init leaves it.
    for (const QString& step : steps)
        Do(step);

    QCOMPARE(form_->Capture.ViewStart(), start);
    QCOMPARE(form_->Capture.ViewEnd(), end);
    QCOMPARE(form_->ScrollBar1->value(), start);
    QCOMPARE(form_->ScrollBar1->minimum(), 0);
    QCOMPARE(form_->ScrollBar1->maximum(), maximum);
    QCOMPARE(form_->SRStart->text(), QString::number(start));
    QCOMPARE(form_->SREnd->text(), QString::number(end));

    const int p = form_->ZoomX4->isChecked() ? 12 : 3;
    ExpectPictureOf(start, end, p);
    // Near the left edge, in the middle and near the right edge. Without zoom these columns fall
    // on samples 0, 233 and 447 of the view, with zoom on 0, 58 and 111.
    for (int x : {1, 700, 1342})
        ExpectAnalogColumnShowsSample(x, p);
}

// Clicks the widget itself instead of calling click() as Do does. From start 300 the end is 300 +
// 111 = 411 zoomed and 300 + 447 = 747 after zooming out.
void NavigationTest::zoomCheckBoxByMouse()
{
    form_->ScrollBar1->setValue(300);
    // The label part of the check box, where a user clicks.
    QTest::mouseClick(form_->ZoomX4, Qt::LeftButton, {}, QPoint(10, form_->ZoomX4->height() / 2));
    QVERIFY(form_->ZoomX4->isChecked());
    QCOMPARE(form_->SREnd->text(), QStringLiteral("411"));
    QCOMPARE(form_->ScrollBar1->maximum(), 1888);
    QTest::mouseClick(form_->ZoomX4, Qt::LeftButton, {}, QPoint(10, form_->ZoomX4->height() / 2));
    QVERIFY(!form_->ZoomX4->isChecked());
    QCOMPARE(form_->SREnd->text(), QStringLiteral("747"));
}

void NavigationTest::captureSetElsewhereIsShown_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("marker1X");
    QTest::addColumn<int>("marker2X");
    QTest::addColumn<int>("maximum");
    QTest::newRow("normal") << false << 1200 << 40 << 900 << 1552;
    // Start 1700 fits only the zoomed range, as the normal maximum is 1552.
    QTest::newRow("zoomed") << true << 1700 << 13 << 1300 << 1888;
}

void NavigationTest::captureSetElsewhereIsShown()
{
    // What another window sets shows in the controls and the picture, and the controls' own
    // handlers, run by being set, change nothing more.
    QFETCH(bool, zoom);
    QFETCH(int, start);
    QFETCH(int, marker1X);
    QFETCH(int, marker2X);
    QFETCH(int, maximum);
    // The spy has to exist before the setters run, or their signals would be missed.
    QSignalSpy changed(&form_->Capture, &capture::ShownCapture::Changed);
    form_->Capture.SetRecording({testsupport::Pattern(11), 1650, 5, 0});
    form_->Capture.SetZoom(zoom);
    // Comes after SetZoom because the start is meant for the range that belongs to that zoom.
    form_->Capture.SetViewAndMarkers(start, marker1X, marker2X);
    // One signal for each of the three setters. A control whose handler wrote its value back as a
    // further change would raise the count.
    QCOMPARE(changed.count(), 3);

    const int p = zoom ? 12 : 3;
    const int end = start + 1344 / p - 1;
    QCOMPARE(form_->SampleRate->currentIndex(), 5);
    QCOMPARE(form_->ZoomX4->isChecked(), zoom);
    QCOMPARE(form_->ScrollBar1->maximum(), maximum);
    QCOMPARE(form_->ScrollBar1->value(), start);
    QCOMPARE(form_->SRStart->text(), QString::number(start));
    QCOMPARE(form_->SREnd->text(), QString::number(end));
    QCOMPARE(form_->TPos->text(), QStringLiteral("Trigger 1650"));
    // The marker is a pixel column, so it is divided by the pixels per sample: 1200 + 40 / 3 =
    // 1213 normally, 1700 + 13 / 12 = 1701 zoomed. The read-out is that byte in binary, padded
    // with zeros to eight digits.
    const int underMarker1 = testsupport::Pattern(11)[std::size_t(start + marker1X / p)];
    QCOMPARE(form_->C1Byte->text(), QStringLiteral("%1").arg(underMarker1, 8, 2, QLatin1Char('0')));
    ExpectPictureOf(start, end, p);
}

// The marker a row does not move keeps its starting column, 15 or 30, and its bits stay 10111001
// (185) or 01110010 (114). Columns 0 and 1343 are the outermost ones of the picture.
void NavigationTest::markers_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("marker1");
    QTest::addColumn<int>("marker2");
    QTest::addColumn<QString>("bits1");
    QTest::addColumn<QString>("bits2");

    // Samples under the columns (x / 3): 5 -> 185, 10 -> 114, 233 -> 173, 1 -> 37, 447 -> 156, 0 -> 0.
    const Qt::KeyboardModifiers none;
    QTest::newRow("right moves marker 1") << Qt::RightButton << none << QPoint(700, 40) << 700 << 30 << "10101101"
                                          << "01110010";
    QTest::newRow("left moves marker 2") << Qt::LeftButton << none << QPoint(700, 40) << 15 << 700 << "10111001"
                                         << "10101101";
    QTest::newRow("middle moves marker 2") << Qt::MiddleButton << none << QPoint(5, 190) << 15 << 5 << "10111001"
                                           << "00100101";
    QTest::newRow("shift is ignored") << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(1343, 0)
                                      << 1343 << 30 << "10011100"
                                      << "01110010";
    QTest::newRow("ctrl is ignored") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(0, 100)
                                     << 15 << 0 << "10111001"
                                     << "00000000";
}

void NavigationTest::markers()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, at);
    QFETCH(int, marker1);
    QFETCH(int, marker2);
    QFETCH(QString, bits1);
    QFETCH(QString, bits2);

    // The rows rely on these starting columns, so they are confirmed before the press.
    QCOMPARE(form_->Capture.Marker1X(), 15);
    QCOMPARE(form_->Capture.Marker2X(), 30);
    // Press and release are sent apart to show that the marker moves on the press and that the
    // release changes nothing.
    QTest::mousePress(form_->PaintBox1, button, modifiers, at);
    QCOMPARE(form_->Capture.Marker1X(), marker1);
    QCOMPARE(form_->Capture.Marker2X(), marker2);
    QCOMPARE(form_->C1Byte->text(), bits1);
    QCOMPARE(form_->C2Byte->text(), bits2);
    // Marker 1 aqua, marker 2 lime, at row 100 where no trace runs; the old columns are cleared.
    const QImage& picture = form_->PaintBox1->Picture();
    QCOMPARE(QColor(picture.pixel(marker1, 100)), QColor(0x00, 0xFF, 0xFF));
    if (marker2 != marker1)
        QCOMPARE(QColor(picture.pixel(marker2, 100)), QColor(0x00, 0xFF, 0x00));
    // A column that still holds a marker is skipped, since it is rightly not black.
    for (int old : {15, 30})
        if (old != marker1 && old != marker2)
            QCOMPARE(QColor(picture.pixel(old, 100)), QColor(Qt::black));
    ExpectPictureOf(0, 447, 3);
    QTest::mouseRelease(form_->PaintBox1, button, modifiers, at);
    QCOMPARE(form_->Capture.Marker1X(), marker1);
    QCOMPARE(form_->Capture.Marker2X(), marker2);
    // The view is not touched by a marker.
    QCOMPARE(form_->Capture.ViewStart(), 0);
    QCOMPARE(form_->Capture.ViewEnd(), 447);
}

// The press puts marker 2 on 200; the moves to 210, 340, 470 and 600 and the release at 600 must
// leave it there.
void NavigationTest::dragMovesNoMarker()
{
    QTest::mousePress(form_->PaintBox1, Qt::LeftButton, {}, QPoint(200, 50));
    for (int x = 210; x <= 600; x += 130)
        QTest::mouseMove(form_->PaintBox1, QPoint(x, 60));
    QTest::mouseRelease(form_->PaintBox1, Qt::LeftButton, {}, QPoint(600, 60));
    QCOMPARE(form_->Capture.Marker2X(), 200);
    QCOMPARE(form_->Capture.Marker1X(), 15);
}

// Markers belong to picture columns, not samples: scrolling or zooming leaves them in place and
// changes the sample beneath them.
void NavigationTest::markersKeepTheirColumns()
{
    QTest::mousePress(form_->PaintBox1, Qt::RightButton, {}, QPoint(700, 40));
    QTest::mousePress(form_->PaintBox1, Qt::LeftButton, {}, QPoint(901, 40));
    // The steps run on from each other. Zooming out at 1888 pulls the start back to 1552, where
    // "right" has no room left, so the markers are also checked after a step that cannot scroll.
    // The list ends with zoom off, which the read-outs below depend on.
    for (const char* step : {"250", "zoom", "end", "zoom", "right", "0"}) {
        Do(QString::fromLatin1(step));
        QCOMPARE(form_->Capture.Marker1X(), 700);
        QCOMPARE(form_->Capture.Marker2X(), 901);
        const QImage& picture = form_->PaintBox1->Picture();
        QCOMPARE(QColor(picture.pixel(700, 100)), QColor(0x00, 0xFF, 0xFF));
        QCOMPARE(QColor(picture.pixel(901, 100)), QColor(0x00, 0xFF, 0x00));
    }
    // The read-outs now describe the samples under the columns in the new view.
    Do(QStringLiteral("100"));
    // Column 700 is 233 samples into the view at 3 pixels a sample, and 58 at 12, hence samples
    // 333 and 158 from start 100.
    QCOMPARE(form_->C1Byte->text(), QStringLiteral("00100010")); // sample 333: 34
    Do(QStringLiteral("zoom"));
    QCOMPARE(form_->C1Byte->text(), QStringLiteral("11010110")); // sample 158: 214
}

// A notch moves 16 samples normally and 4 zoomed, which is 48 pixels either way. Moves past the
// range stop at its edge: 5 - 16 gives 0, 1550 + 16 gives 1552, and 1880 + 20 gives 1888.
void NavigationTest::wheel_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("notches");
    QTest::addColumn<bool>("analogArea");
    QTest::addColumn<int>("start");

    QTest::newRow("away goes back 16") << false << 100 << 1 << false << 84;
    QTest::newRow("towards goes on 16 a notch") << false << 100 << -2 << false << 132;
    QTest::newRow("zoomed: 4 a notch") << true << 100 << -1 << false << 104;
    QTest::newRow("zoomed away") << true << 100 << 3 << false << 88;
    QTest::newRow("stops at 0") << false << 5 << 1 << false << 0;
    QTest::newRow("stops at the maximum") << false << 1550 << -1 << false << 1552;
    QTest::newRow("zoomed stops at its maximum") << true << 1880 << -5 << false << 1888;
    QTest::newRow("over the analog area") << false << 100 << -1 << true << 116;
}

void NavigationTest::wheel()
{
    QFETCH(bool, zoom);
    QFETCH(int, from);
    QFETCH(int, notches);
    QFETCH(bool, analogArea);
    QFETCH(int, start);

    // Zoom has to come first: without it the start position 1880 would be clamped to 1552.
    if (zoom)
        Do(QStringLiteral("zoom"));
    Do(QString::number(from));
    SendWheel(analogArea ? form_->PaintBox2 : form_->PaintBox1, notches);

    QCOMPARE(form_->ScrollBar1->value(), start);
    QCOMPARE(form_->Capture.ViewStart(), start);
    QCOMPARE(form_->Capture.ViewEnd(), start + (zoom ? 111 : 447));
    QCOMPARE(form_->SRStart->text(), QString::number(start));
}

// Compares the direction only, not the distance, so it holds whatever step the scroll bar itself
// takes for a notch.
void NavigationTest::wheelTurnsLikeTheScrollBar()
{
    Do(QStringLiteral("500"));
    SendWheel(form_->ScrollBar1, 1);
    const int scrollBarWay = form_->ScrollBar1->value() - 500;
    // Without any movement here there would be no direction to compare with.
    QVERIFY(scrollBarWay != 0);
    Do(QStringLiteral("500"));
    SendWheel(form_->PaintBox1, 1);
    const int areaWay = form_->ScrollBar1->value() - 500;
    QVERIFY((scrollBarWay < 0) == (areaWay < 0));
}

// The column "whole" is set for steps that reach or leave an end of the range, where the entire
// bar is expected to be repainted; elsewhere a small part must do, even for a long jump.
void NavigationTest::scrollStepRepaintsOnlyTheSlider_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("whole");
    QTest::newRow("a step in the middle") << 700 << 701 << false;
    QTest::newRow("a jump in the middle") << 300 << 1200 << false;
    QTest::newRow("onto the end") << 1551 << 1552 << true;
    QTest::newRow("off the start") << 0 << 1 << true;
}

void NavigationTest::scrollStepRepaintsOnlyTheSlider()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, whole);
    QScrollBar* bar = form_->ScrollBar1;
    bar->setValue(from);
    // Paints the starting position at once, before the filter is installed, so that this full
    // paint is not counted.
    bar->repaint();

    QRegion painted;
    bool seen = false;
    struct Watch : QObject {
        QRegion* region;
        bool* seen;
        // Unites the regions of all paint events seen, in case the update arrives in several.
        // Returning false lets the bar still handle the event; otherwise nothing would be drawn
        // and the screen comparison below would be pointless.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                *region += static_cast<QPaintEvent*>(event)->region();
                *seen = true;
            }
            return false;
        }
    } watch;
    watch.region = &painted;
    watch.seen = &seen;
    bar->installEventFilter(&watch);
    bar->setValue(to);
    // setValue merely schedules the paint, so the event loop has to run until the filter has seen
    // one.
    QTRY_VERIFY_WITH_TIMEOUT(seen, 3000);
    bar->removeEventFilter(&watch);
    if (whole) {
        QCOMPARE(painted.boundingRect(), bar->rect());
    } else {
        // The rectangles of a QRegion do not overlap, so their areas can be added up. Less than a
        // tenth of the bar may have been painted.
        int area = 0;
        for (const QRect& rect : painted)
            area += rect.width() * rect.height();
        QVERIFY2(area < bar->width() * bar->height() / 10, qPrintable(QString::number(area)));
    }

    // What the screen holds after the partial repaint is what a whole repaint gives.
    QScreen* screen = form_->screen();
    const QPoint at = bar->mapTo(form_.get(), QPoint(0, 0));
    // Has to be grabbed before the full repaint below, which would cover up any stale pixels the
    // partial one left behind. The position is given relative to the window, hence mapTo.
    const QImage partial = screen->grabWindow(form_->winId(), at.x(), at.y(), bar->width(), bar->height()).toImage();
    bar->repaint();
    const QImage full = screen->grabWindow(form_->winId(), at.x(), at.y(), bar->width(), bar->height()).toImage();
    QCOMPARE(partial, full);
}

QTEST_MAIN(NavigationTest)
#include "test_navigation.moc"
