// SPDX-License-Identifier: GPL-3.0-or-later
// DrawCapture and the paints of both areas in the window: what they show, and when it is drawn.
#include "tests/support/PromptAnswer.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/Wait.h"
#include "tests/support/Windows.h"
#include "window/Application.h"
#include "window/PaintBox.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The counter is no owner of the widget. Qt drops an event filter when the filter object is
    // destroyed, so a counter local to a test can go before the window does.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false passes each event on to the widget, so counting a paint doesn't suppress it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Reads the state of the capture at the time of the call, while a picture keeps what was last
// drawn. Tests therefore call this only when the last drawing and the capture agree.
testref::Scene SceneOf(const TForm1& form)
{
    testref::Scene scene;
    scene.samples = form.Capture.Samples();
    scene.start = form.Capture.ViewStart();
    scene.end = form.Capture.ViewEnd();
    // Columns per sample: the 1344 columns of a picture hold 112 samples at 12 or 448 at 3.
    scene.p = form.Capture.Zoom() ? 12 : 3;
    scene.marker1X = form.Capture.Marker1X();
    scene.marker2X = form.Capture.Marker2X();
    scene.triggerPos = form.Capture.TriggerPos();
    return scene;
}

// The cast keeps the low eight bits, so the ramp starts again after 256 samples: with offset 3,
// sample 252 holds 255 and sample 253 holds 0. Another offset changes each sample, so the pictures
// of two offsets differ.
void SetCounter(TForm1& form, int offset)
{
    testsupport::EditRecording(form, [&](capture::Recording& r) {
        for (int i = 0; i < capture::SampleCount; ++i)
            r.Samples[i] = std::uint8_t(i + offset);
    });
}

void SetTrigger(TForm1& form, std::int32_t triggerPos)
{
    testsupport::EditRecording(form, [&](capture::Recording& r) { r.TriggerPos = triggerPos; });
}

void FillSamples(TForm1& form, std::uint8_t value)
{
    testsupport::EditRecording(form, [&](capture::Recording& r) { r.Samples.fill(value); });
}

} // namespace

// The tests share one window, and what one of them leaves in it is there for the next. Each sets
// the state its own expectations depend on, or takes over what an earlier one set.
class DrawCaptureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsTheGivenRangeWithTheZoom_data();
    void drawsTheGivenRangeWithTheZoom();
    void readoutsComeBetweenMarkersAndTrigger();
    void paintOnlyShowsThePicture();
    void newWindowShowsTheEmptyCapture();
    void rateChangeRefreshesTheTimes();
    void unchangedReadoutsAreLeftAlone();
    void bothAreasShowTheNewPicture();
    void noRepaintLoop();
    void analogAreaLeavesItsLastColumnToTheWindow();

private:
    QTemporaryDir config_;
    // Declared after config_ and so destroyed before it: the window is gone when its temporary
    // directory is removed.
    std::unique_ptr<TForm1> form_;
};

void DrawCaptureTest::initTestCase()
{
    window::SetUpApplication();
    // Set before the window opens, so that a settings lookup through this variable lands in the
    // temporary directory and not in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    form_ = testsupport::OpenDisconnectedWindow();
    // If this fails, Qt Test runs none of the test functions, which is why they dereference form_
    // without a check.
    QVERIFY(form_);
}

void DrawCaptureTest::drawsTheGivenRangeWithTheZoom_data()
{
    QTest::addColumn<bool>("zoom");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("triggerPos");
    QTest::newRow("normal, trigger inside") << false << 300 << 400;
    QTest::newRow("zoomed, trigger at the end") << true << 1000 << 1111;
    // The view runs from 1888 to 1888 + 111 = 1999, the last sample, and the trigger lies one
    // sample before it, so no trigger line belongs in the picture.
    QTest::newRow("zoomed, trigger outside") << true << 1888 << 1887;
}

void DrawCaptureTest::drawsTheGivenRangeWithTheZoom()
{
    QFETCH(bool, zoom);
    QFETCH(int, start);
    QFETCH(int, triggerPos);
    TForm1& form = *form_;
    {
        const QSignalBlocker quiet(form.Capture); // drawn below, once
        SetCounter(form, 3);
        // Zoom comes before the view start because the range depends on it: start 1888 fits the
        // capture only when zoomed, as 1888 + 447 would run past sample 1999.
        form.Capture.SetZoom(zoom);
        form.Capture.SetViewAndMarkers(start, 400, 1200);
        SetTrigger(form, triggerPos);
    }
    // The end is inclusive: 112 samples zoomed and 448 otherwise, less one.
    QCOMPARE(form.Capture.ViewEnd(), start + (zoom ? 111 : 447));
    form.DrawCapture(form.Capture.ViewStart(), form.Capture.ViewEnd());
    const testref::Scene scene = SceneOf(form);
    // An empty text stands for equal pictures. Comparing texts rather than images puts the first
    // difference into the failure message.
    QCOMPARE(testref::FirstDifference(form.PaintBox1->Picture(), testref::ReferenceDigital(scene)), QString());
    QCOMPARE(testref::FirstDifference(form.PaintBox2->Picture(), testref::ReferenceAnalog(scene)), QString());
}

// Uses the change of C1Time's text as a probe inside DrawCapture: the slot copies both pictures at
// that moment, and the copies show which drawing steps came before the read-outs and which came
// after.
void DrawCaptureTest::readoutsComeBetweenMarkersAndTrigger()
{
    TForm1& form = *form_;
    const QSignalBlocker quiet(form.Capture); // each picture is drawn by the calls below alone
    form.Capture.SetZoom(false);
    // Before: the analog trace on row 100, no lines where the next picture puts them.
    FillSamples(form, 57);
    form.Capture.SetViewAndMarkers(0, 10, 20);
    SetTrigger(form, -1);
    form.DrawCapture(0, 447);

    FillSamples(form, 0);
    form.Capture.SetMarkers(99, 150);
    SetTrigger(form, 50); // column 150, under marker 2
    // textChanged is emitted only when the text really changes. Emptying the field makes the
    // coming time a change, and doing so before connecting keeps the clearing itself from setting
    // off the probe.
    form.C1Time->clear();
    QImage digital, analog;
    const auto watch = connect(form.C1Time, &QLineEdit::textChanged, this, [&] {
        digital = form.PaintBox1->Picture();
        analog = form.PaintBox2->Picture();
    });
    form.DrawCapture(0, 447);
    // The lambda refers to local images, but the connection's context is the test object, which
    // outlives them. Without this, a later change of C1Time would write to images that are gone.
    disconnect(watch);

    // The images stay null if the text never changed during the drawing, and then there are no
    // pixels to read.
    QVERIFY(!digital.isNull());
    QCOMPARE(digital.pixel(99, 100) & 0xFFFFFF, 0x00FFFFu);  // marker 1 already there
    QCOMPARE(digital.pixel(150, 100) & 0xFFFFFF, 0x00FF00u); // marker 2, not yet the trigger
    QCOMPARE(analog.pixel(500, 100) & 0xFFFFFF, 0xFF00FFu);  // the analog area comes afterwards
    // Marker 2 and the trigger share column 150. It was green at the probe and is red now, so the
    // trigger is drawn after the read-outs and over the marker.
    QCOMPARE(form.PaintBox1->Picture().pixel(150, 100) & 0xFFFFFF, 0xFF0000u);
    // The probe still found the old trace on row 100. With all samples 0 the trace has left that
    // row, and the new picture is black there.
    QCOMPARE(form.PaintBox2->Picture().pixel(500, 100) & 0xFFFFFF, 0x000000u);
}

void DrawCaptureTest::paintOnlyShowsThePicture()
{
    TForm1& form = *form_;
    SetCounter(form, 100);
    form.Capture.SetZoom(true);
    form.Capture.SetViewStart(700);
    form.DrawCapture(700, 811);
    // These copies are the reference for the rest of the test: the state moves on below, the
    // pictures must not.
    const QImage digital = form.PaintBox1->Picture(), analog = form.PaintBox2->Picture();
    // A paint must show what the last DrawCapture drew, not draw the state anew.
    {
        // With the signals blocked the state changes without a redraw, so picture and state now
        // disagree on purpose. A paint that drew from the state would show the counter from 7 and
        // the view from 300.
        const QSignalBlocker quiet(form.Capture);
        SetCounter(form, 7);
        form.Capture.SetViewAndMarkers(300, 5, form.Capture.Marker2X());
    }
    // A marker text no read-out would produce: it is gone if a paint fills the fields again.
    form.C1Time->setText(QStringLiteral("untouched"));

    // For a visible widget repaint() paints before it returns, whereas update() only queues a
    // paint.
    form.PaintBox1->repaint();
    form.PaintBox2->repaint();
    for (const auto& [area, kept] : {std::pair{form.PaintBox1, digital}, std::pair{form.PaintBox2, analog}}) {
        QCOMPARE(area->Picture(), kept);
        const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // PaintBox2 is one column wider than its picture, so the grab is cut to the picture's size
        // before comparing.
        QCOMPARE(shown.copy(kept.rect()), kept);
    }
    QCOMPARE(form.C1Time->text(), QStringLiteral("untouched"));
}

void DrawCaptureTest::newWindowShowsTheEmptyCapture()
{
    testsupport::AcceptPrompt(QStringLiteral("COM99:19200,N,8,1"));
    TForm1 fresh; // never shown, never painted
    const testref::Scene scene = SceneOf(fresh);
    // No show, event loop or DrawCapture call stands between the constructor and this line, so the
    // constructor itself must have drawn the pictures and filled the fields.
    QCOMPARE(testref::FirstDifference(fresh.PaintBox1->Picture(), testref::ReferenceDigital(scene)), QString());
    QCOMPARE(testref::FirstDifference(fresh.PaintBox2->Picture(), testref::ReferenceAnalog(scene)), QString());
    QCOMPARE(fresh.C1Time->text(), QStringLiteral("5 \u00B5s"));
    QCOMPARE(fresh.Freq->text(), QStringLiteral("200000 Hz"));
    QCOMPARE(fresh.TPos->text(), QStringLiteral("Trigger 0"));
}

void DrawCaptureTest::rateChangeRefreshesTheTimes()
{
    TForm1& form = *form_;
    form.Capture.SetZoom(false);
    form.SampleRate->setCurrentIndex(0);
    form.Capture.SetMarkers(15, 30);
    form.DrawCapture(form.Capture.ViewStart(), form.Capture.ViewEnd());
    QCOMPARE(form.C2Time->text(), QStringLiteral("10 \u00B5s"));
    // No DrawCapture follows, so the fields must follow the rate by themselves. Marker 1 on column
    // 15 is 5 samples in, 5 * 20 = 100 us, and marker 2 is 10 samples in, 200 us. The 100 us
    // between them give 1000000 / 100 = 10000 Hz.
    form.SampleRate->setCurrentIndex(4); // 20 us a sample
    QCOMPARE(form.C1Time->text(), QStringLiteral("100 \u00B5s"));
    QCOMPARE(form.C2Time->text(), QStringLiteral("200 \u00B5s"));
    QCOMPARE(form.Freq->text(), QStringLiteral("10000 Hz"));
    // The window is shared, so the rate goes back to 1 us a sample for the tests that follow.
    form.SampleRate->setCurrentIndex(0);
}

void DrawCaptureTest::unchangedReadoutsAreLeftAlone()
{
    TForm1& form = *form_;
    const QSignalBlocker quiet(form.Capture); // each picture is drawn by the calls below alone
    FillSamples(form, 0x41);
    form.Capture.SetZoom(false);
    form.Capture.SetViewStart(0);
    SetTrigger(form, 0);
    form.DrawCapture(0, 447);

    // Setting a field's text anew, even the same text, drops what the user selected in it.
    const QList<QLineEdit*> fields{form.C1Time, form.C2Time, form.DeltaTime, form.TPos, form.C1Byte,
                                   form.C2Byte, form.C1Chr,  form.C2Chr,     form.Freq};
    // The selection serves as a mark: it survives as long as nobody calls setText on the field.
    for (QLineEdit* field : fields)
        field->selectAll();
    form.Capture.SetViewStart(1); // the same samples under the markers, the same times
    form.DrawCapture(1, 448);
    for (QLineEdit* field : fields)
        QVERIFY2(field->hasSelectedText(), qPrintable(field->objectName()));

    // View start 1 plus 15 / 3 = 5 gives sample 6. This counts on marker 1 standing on column 15,
    // where rateChangeRefreshesTheTimes put it. Marker 2 on column 30 reads sample 11, which keeps
    // 0x41.
    testsupport::EditRecording(form, [](capture::Recording& r) { r.Samples[1 + 15 / 3] = 0x42; }); // under marker 1
    form.DrawCapture(1, 448);
    QCOMPARE(form.C1Chr->text(), QStringLiteral("B"));
    // Only the fields whose text changed are written, so one new byte leaves its neighbour's
    // selection alone.
    QVERIFY(form.C2Chr->hasSelectedText());
}

void DrawCaptureTest::bothAreasShowTheNewPicture()
{
    TForm1& form = *form_;
    testsupport::SettleEvents(); // let pending paints go by
    PaintCounter digital(form.PaintBox1), analog(form.PaintBox2);
    {
        const QSignalBlocker quiet(form.Capture);
        SetCounter(form, 0);
        form.Capture.SetZoom(false);
        form.Capture.SetViewStart(10);
        SetTrigger(form, 20);
    }
    form.DrawCapture(10, 457);
    // The paints come through the event loop, so the test has to wait for them. Both counters must
    // move, as one DrawCapture call has to refresh both areas.
    QVERIFY(testsupport::WaitFor([&] { return digital.count > 0 && analog.count > 0; }, 3000));

    // The window on screen now holds both pictures.
    const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const testref::Scene scene = SceneOf(form);
    const QPoint at1 = form.PaintBox1->mapTo(&form, QPoint(0, 0));
    const QPoint at2 = form.PaintBox2->mapTo(&form, QPoint(0, 0));
    // The cut starts at the area's place within the window and has the picture's size, which
    // leaves out anything the window draws around it.
    QCOMPARE(testref::FirstDifference(window.copy(QRect(at1, QSize(1344, 197))), testref::ReferenceDigital(scene)),
             QString());
    QCOMPARE(testref::FirstDifference(window.copy(QRect(at2, QSize(1344, 135))), testref::ReferenceAnalog(scene)),
             QString());
}

void DrawCaptureTest::noRepaintLoop()
{
    TForm1& form = *form_;
    form.PaintBox1->update();
    // Lets this first paint and any older ones go by before the counters exist, so that only the
    // update below is counted.
    testsupport::SettleEvents();
    PaintCounter digital(form.PaintBox1), analog(form.PaintBox2);
    form.PaintBox1->update();
    // A paint that asks for the next one would paint again in every round.
    for (int round = 0; round < 10; ++round)
        testsupport::SettleEvents();
    // One update must give a paint, and a second one is tolerated. A paint that kept asking for
    // another would exceed two within the ten rounds.
    QVERIFY2(digital.count >= 1 && digital.count <= 2, qPrintable(QString::number(digital.count)));
    // No lower bound here, since nothing asked this area to paint.
    QVERIFY2(analog.count <= 2, qPrintable(QString::number(analog.count)));
}

void DrawCaptureTest::analogAreaLeavesItsLastColumnToTheWindow()
{
    TForm1& form = *form_;
    QCOMPARE(form.PaintBox2->width(), 1345);
    QCOMPARE(form.PaintBox2->Picture().width(), 1344);
    form.DrawCapture(form.Capture.ViewStart(), form.Capture.ViewEnd());
    const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at2 = form.PaintBox2->mapTo(&form, QPoint(0, 0));
    const QRgb background = form.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    // The background must differ from these two colours, or the check of the last column could not
    // tell it from a drawn one.
    QVERIFY(background != 0xC0C0C0 && background != 0);
    for (int y = 0; y < 135; ++y) {
        QCOMPARE(window.pixel(at2.x() + 1343, at2.y() + y) & 0xFFFFFF,
                 form.PaintBox2->Picture().pixel(1343, y) & 0xFFFFFF);
        // The area has columns 0 to 1344 and the picture ends at 1343, so the last column has to
        // show the window's own colour on every row.
        QCOMPARE(window.pixel(at2.x() + 1344, at2.y() + y) & 0xFFFFFF, background);
    }
}

// Supplies the QApplication that widgets need and runs the slots in the order they are declared.
QTEST_MAIN(DrawCaptureTest)
#include "test_drawcapture.moc"
