// SPDX-License-Identifier: GPL-3.0-or-later
// Repeated capture over the simulated device: every capture of a series drawn as one run draws
// it, the requests follow the controls, and each way a series ends.
#include "capture/ShownCapture.h"
#include "platform/MaskEdit.h"
#include "platform/Shape.h"
#include "tests/support/Captures.h"
#include "tests/support/DeviceWindow.h"
#include "tests/support/ReferencePicture.h"
#include "tests/support/TestCaptures.h"
#include "tests/support/Wait.h"
#include "window/Application.h"
#include "window/PaintBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// Each test runs the window against a simulated device whose answers are numbered, starts captures
// by key or mouse and then compares three records: the captures taken, the request bytes the
// device received and, in places, the lamp's colours. AnswerInTurn() readies answer n + 1 while
// request n is served, and Expected(n) is the recording that answer must give. The bench therefore
// has to start with Nth(0), and both the answers and the log must be in place before Start is
// pressed.
const QColor Olive{0x80, 0x80, 0x00};
const QColor Lime{0x00, 0xFF, 0x00};
const QColor Red{0xFF, 0x00, 0x00};

// Answer n of a series: its own samples and trigger, so a capture taken twice or skipped shows.
sim::DeviceOptions Nth(int n)
{
    // The trigger word sent is 256 above the position expected in the recording: for n = 3 it is
    // 271, and Expected(3) has 15.
    return testsupport::Fixed(testsupport::Pattern(n + 1), static_cast<std::uint16_t>(256 + 5 * n));
}

using Fault = std::function<void(int n, sim::DeviceOptions&)>;

sim::DeviceOptions WithFault(int n, const Fault& fault)
{
    // The fault gets the finished options, so it changes only the fields it sets.
    sim::DeviceOptions options = Nth(n);
    if (fault)
        fault(n, options);
    return options;
}

// While request n is answered, sets what answers request n + 1.
void AnswerInTurn(sim::Device& device, const Fault& fault = {})
{
    // The callback outlives this function, and std::function needs something it can copy, which an
    // atomic is not. All copies share this one counter: the first request raises it to 1 and so
    // prepares answer 1.
    auto answered = std::make_shared<std::atomic<int>>(0);
    device.OnRequest(
        [&device, answered, fault](const sim::RequestSeen&) { device.SetOptions(WithFault(++*answered, fault)); });
}

// Every capture the window takes over, with how its pictures differ from the reference drawing.
class CaptureLog : public QObject {
public:
    CaptureLog(TForm1& form, std::function<void(int)> onCapture = {}) : form_(form), onCapture_(std::move(onCapture))
    {
        // Connected after the window's own handler, so the pictures are drawn by now.
        connect(&form.Capture, &capture::ShownCapture::Changed, this, [this](capture::ShownCapture::Changes what) {
            // The signal also reports changes that bring no new samples; those are not captures
            // and would upset the numbering.
            if (!(what & capture::ShownCapture::Change::Samples))
                return;
            // The reference is drawn from the view, zoom and markers as they are now, so a test
            // may change them between captures.
            const capture::ShownCapture& shown = form_.Capture;
            testref::Scene scene;
            scene.samples = shown.Samples();
            scene.start = shown.ViewStart();
            scene.end = shown.ViewEnd();
            scene.p = shown.Zoom() ? 12 : 3;
            scene.marker1X = shown.Marker1X();
            scene.marker2X = shown.Marker2X();
            scene.triggerPos = shown.TriggerPos();
            Taken.append(shown.Whole());
            // The two results are joined, so the entry is empty only if both pictures match.
            Differences.append(testref::FirstDifference(form_.PaintBox1->Picture(), testref::ReferenceDigital(scene)) +
                               testref::FirstDifference(form_.PaintBox2->Picture(), testref::ReferenceAnalog(scene)));
            // Called last, when the capture is already in the lists, so k is its index in both.
            // What the callback sets in the window goes out with request k + 1.
            if (onCapture_)
                onCapture_(static_cast<int>(Taken.size()) - 1);
        });
    }

    // Taken and Differences grow together: the same index means the same capture.
    QList<capture::Recording> Taken;
    QStringList Differences;

private:
    // The form is only referred to, so the log has to be declared after the bench that owns it.
    TForm1& form_;
    std::function<void(int)> onCapture_;
};

capture::Recording Expected(int n, int rateIndex, int missingBytes = 0)
{
    // Samples that did not arrive are expected as 255. With 1000 bytes missing, those from index
    // 1000 on are filled.
    capture::Recording recording{testsupport::Pattern(n + 1), 5 * n, rateIndex, missingBytes};
    for (int i = 2000 - missingBytes; i < capture::SampleCount; ++i)
        recording.Samples[static_cast<std::size_t>(i)] = 255;
    return recording;
}

// Runs of equal colours in the lamp's record become one.
QList<QColor> Phases(const QList<QColor>& colours)
{
    // Olive, Olive, Lime, Red, Red becomes Olive, Lime, Red. A colour that returns later counts
    // again.
    QList<QColor> phases;
    for (const QColor& colour : colours)
        if (phases.isEmpty() || phases.back() != colour)
            phases.append(colour);
    return phases;
}

} // namespace

class SeriesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window::SetUpApplication(); }
    void everyCaptureIsDrawnAsOneRun();
    void startEndsTheSeriesAtOnce();
    void uncheckingEndsAfterTheCaptureUnderWay();
    void failureEndsTheSeries_data();
    void failureEndsTheSeries();
    void withoutTheBoxStartTakesOneCapture();
};

// The rate and mask set while a series runs go out with the next request; Strg+R unchecks.
void SeriesTest::everyCaptureIsDrawnAsOneRun()
{
    testsupport::DeviceWindow bench(Nth(0), testsupport::QuickReadTimeout);
    TForm1& form = bench.Form();
    AnswerInTurn(bench.Device());
    // The changes come at different captures, so the rate and the mask are shown to take effect
    // separately.
    CaptureLog log(form, [&](int k) {
        if (k == 5)
            form.SampleRate->setCurrentIndex(3);
        if (k == 10)
            form.TriggerMask->setText(QStringLiteral("00000001"));
    });
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QString caption = form.windowTitle();

    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(form.Wiederholen->isChecked());
    QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    QVERIFY(form.SeriesInProgress());
    // 22 captures leave a good number after the last change, which came with capture 10.
    QVERIFY(testsupport::WaitFor([&] { return log.Taken.size() >= 22; }, 30000));
    const qsizetype takenWhenUnchecked = log.Taken.size();
    QTest::keyClick(&form, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!form.Wiederholen->isChecked());
    QVERIFY(testsupport::WaitFor([&] { return !form.RunInProgress(); }, 5000));

    QVERIFY(!form.SeriesInProgress());
    // The next request was already under way when the box was unchecked, so exactly one more
    // capture arrives.
    QCOMPARE(log.Taken.size(), takenWhenUnchecked + 1);
    const QByteArray requests = bench.Device().Received();
    // A request is two bytes, first the rate index and then the mask.
    QCOMPARE(requests.size(), 2 * log.Taken.size());
    for (int k = 0; k < log.Taken.size(); ++k) {
        // Capture 5 was requested before its callback changed the rate, so the new rate first
        // shows in request 6. The mask follows in the same way from request 11.
        const int rate = k <= 5 ? 0 : 3;
        QVERIFY2(log.Taken[k] == Expected(k, rate), qPrintable(QString::number(k)));
        QVERIFY2(log.Differences[k].isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(k).arg(log.Differences[k])));
        QCOMPARE(static_cast<int>(requests[2 * k]), rate);
        QCOMPARE(static_cast<int>(requests[2 * k + 1]), k <= 10 ? 0 : 1);
    }
    QList<QColor> phases{Olive};
    // Each capture takes the lamp through Lime and Red back to Olive, so 22 captures would give 1
    // + 3 * 22 = 67 phases.
    for (int k = 0; k < log.Taken.size(); ++k)
        phases << Lime << Red << Olive;
    QCOMPARE(Phases(bench.LampColours()), phases);
    QCOMPARE(form.windowTitle(), caption);
    QVERIFY(form.BtnLoad->isEnabled());
}

// Start during a series abandons the wait under way and sends nothing more.
void SeriesTest::startEndsTheSeriesAtOnce()
{
    testsupport::DeviceWindow bench(Nth(0), testsupport::QuickReadTimeout);
    TForm1& form = bench.Form();
    // Answers 0 to 2 arrive and everything from the fourth on stays out, which leaves the series
    // waiting at a known point.
    AnswerInTurn(bench.Device(), [](int n, sim::DeviceOptions& options) { options.Silent = n >= 3; });
    CaptureLog log(form);
    form.Wiederholen->click();
    QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    // The fourth request, never answered.
    QVERIFY(testsupport::WaitFor([&] { return bench.Device().Received().size() >= 8; }, 10000));
    QCOMPARE(form.LED1->BrushColor(), Lime);

    QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    // Checked without waiting: the run has to be over when the click returns.
    QVERIFY(!form.RunInProgress());
    QVERIFY(!form.SeriesInProgress());
    QCOMPARE(form.LED1->BrushColor(), Olive);
    QVERIFY(form.BtnLoad->isEnabled());
    QVERIFY(form.Wiederholen->isChecked()); // ending the series leaves the box as it is
    QCOMPARE(log.Taken.size(), 3);
    // The abandoned request leaves the last complete capture on show.
    QVERIFY(form.Capture.Whole() == Expected(2, 0));
    // A request sent late by a queued event would be counted below.
    testsupport::SettleEvents();
    QCOMPARE(bench.Device().Received().size(), 8);
}

void SeriesTest::uncheckingEndsAfterTheCaptureUnderWay()
{
    testsupport::DeviceWindow bench(Nth(0), testsupport::QuickReadTimeout);
    TForm1& form = bench.Form();
    AnswerInTurn(bench.Device());
    // The answer to the second request waits until the box is unchecked.
    CaptureLog log(form, [&](int k) {
        if (k == 0)
            bench.Device().Hold(1500);
    });
    form.Wiederholen->click();
    QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    // Four bytes are two requests, so the second is out while only the first capture has been
    // taken.
    QVERIFY(testsupport::WaitFor([&] { return bench.Device().Received().size() >= 4; }, 10000));
    QCOMPARE(log.Taken.size(), 1);

    form.Wiederholen->click();
    // Unchecking does not break off the wait under way, unlike Start.
    QVERIFY(form.RunInProgress());
    bench.Device().Release();
    QVERIFY(testsupport::WaitFor([&] { return !form.RunInProgress(); }, 5000));
    QVERIFY(!form.SeriesInProgress());
    QCOMPARE(log.Taken.size(), 2);
    QVERIFY(form.Capture.Whole() == Expected(1, 0));
    testsupport::SettleEvents();
    QCOMPARE(bench.Device().Received().size(), 4);
}

void SeriesTest::failureEndsTheSeries_data()
{
    // What goes wrong with request 2 (or before it), the message it brings, the captures taken
    // and the requests sent.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("taken");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("connected");
    // The line is lost after the third request went out, so there are three requests but two
    // captures. An incomplete answer is still taken over, which makes three of each; a refused
    // mask stops the third request from being sent.
    QTest::newRow("line lost") << 0 << QStringLiteral("Verbindung zum Gerät unterbrochen!") << 2 << 3 << false;
    QTest::newRow("incomplete answer") << 1 << QStringLiteral("Unvollständige Antwort: 1000 von 2002 Bytes fehlen!")
                                       << 3 << 3 << true;
    QTest::newRow("refused mask") << 2 << QStringLiteral("kein Binärwert!") << 2 << 2 << true;
}

void SeriesTest::failureEndsTheSeries()
{
    QFETCH(int, failure);
    QFETCH(QString, message);
    QFETCH(int, taken);
    QFETCH(int, requests);
    QFETCH(bool, connected);
    testsupport::DeviceWindow bench(Nth(0), testsupport::QuickReadTimeout);
    TForm1& form = bench.Form();
    AnswerInTurn(bench.Device(), [failure](int n, sim::DeviceOptions& options) {
        if (n == 2 && failure == 0)
            options.Silent = true; // and then unplugged
        // 1002 bytes are the two of the trigger word and 1000 samples, so 1000 of the 2002 are
        // missing.
        if (n == 2 && failure == 1)
            options.StopAfter = 1002;
    });
    // The bad mask is set once capture 1 is in, so the check made for request 2 is the first to
    // meet it.
    CaptureLog log(form, [&](int k) {
        if (k == 1 && failure == 2)
            form.TriggerMask->setText(QStringLiteral("21000000"));
    });
    // The handler has to be waiting before Start, since the message can come up at any time after
    // it.
    const auto shown = testsupport::CaptureNextMessage();
    form.Wiederholen->click();
    QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    if (failure == 0) {
        // Six bytes show that the third request has arrived; only then is the device removed, so
        // the loss falls into the wait for its answer.
        QVERIFY(testsupport::WaitFor([&] { return bench.Device().Received().size() >= 6; }, 10000));
        bench.Device().Vanish();
    }
    QVERIFY(testsupport::WaitFor([&] { return !shown->isEmpty(); }, 10000));

    QCOMPARE(*shown, message);
    QVERIFY(testsupport::WaitFor([&] { return !form.RunInProgress(); }));
    QVERIFY(!form.SeriesInProgress());
    QCOMPARE(log.Taken.size(), taken);
    // Index 2 is reached only in the row with the incomplete answer; the other two rows end with
    // two captures.
    for (int k = 0; k < taken; ++k)
        QVERIFY(log.Taken[k] == Expected(k, 0, k == 2 ? 1000 : 0));
    // Start stays available as long as the port is connected, so only the lost line disables it.
    QCOMPARE(form.Startsampling->isEnabled(), connected);
    testsupport::SettleEvents();
    QCOMPARE(bench.Device().Received().size(), 2 * requests);
}

// The Parts' Start is unchanged: one request, one capture.
void SeriesTest::withoutTheBoxStartTakesOneCapture()
{
    testsupport::DeviceWindow bench(Nth(0), testsupport::QuickReadTimeout);
    TForm1& form = bench.Form();
    AnswerInTurn(bench.Device());
    QVERIFY(!form.Wiederholen->isChecked());
    QVERIFY(bench.Acquire());
    QVERIFY(!form.SeriesInProgress());
    // Answer 1 was ready by then, so a second capture would have replaced this one and failed the
    // comparison.
    QVERIFY(form.Capture.Whole() == Expected(0, 0));
    testsupport::SettleEvents();
    QCOMPARE(bench.Device().Received().size(), 2);
}

QTEST_MAIN(SeriesTest)
#include "test_series.moc"
