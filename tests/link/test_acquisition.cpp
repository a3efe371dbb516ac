// SPDX-License-Identifier: GPL-3.0-or-later
// Acquisition runs end to end: the window, the serial routines and the simulated device over a
// real pseudo-terminal.
#include "link/RS232.h"
#include "platform/MaskEdit.h"
#include "platform/Shape.h"
#include "tests/support/DeviceWindow.h"
#include "tests/support/PromptAnswer.h"
#include "tests/support/TestCaptures.h"
#include "tests/support/Wait.h"
#include "window/Application.h"
#include "window/PaintBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QSerialPort>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using testsupport::CaptureNextMessage;
using testsupport::Fixed;
using testsupport::ProcessCpuSeconds;
using testsupport::Ramp;

// Compared with the lamp's brush and, for Red, with single pixels of the picture, so they must be
// the exact values the window uses.
const QColor Olive{0x80, 0x80, 0x00};
const QColor Lime{0x00, 0xFF, 0x00};
const QColor Red{0xFF, 0x00, 0x00};

} // namespace

class AcquisitionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void normalRunTakesOverTheCapture();
    void triggerWordGivesThePosition_data();
    void triggerWordGivesThePosition();
    void requestBytes_data();
    void requestBytes();
    void incompleteAnswerIsShownAndTold();
    void extraBytesDoNotShiftTheNextCapture();
    void vanishedDeviceEndsTheRunWithoutSpinning();
    void startDuringTheWaitAbandonsIt();
    void windowWorksDuringTheWait();
    void settingsFolderIsGivenBack();
};

void AcquisitionTest::initTestCase()
{
    window::SetUpApplication();
}

void AcquisitionTest::normalRunTakesOverTheCapture()
{
    // The device sends the trigger position plus 256, so 356 stands for position 100.
    testsupport::DeviceWindow bench(Fixed(Ramp(3), 256 + 100));
    TForm1& form = bench.Form();
    // The column checked below belongs to this zoom setting: with the view starting at 0, position
    // 100 falls on column 300, three columns per sample.
    form.ZoomX4->setChecked(false);
    const int rateBefore = form.SampleRate->currentIndex();
    QVERIFY(bench.Acquire());

    QVERIFY(form.Capture.Samples() == Ramp(3));
    QCOMPARE(form.Capture.TriggerPos(), 100);
    // The whole sequence counts, not just the last colour: Olive at rest, Lime during the wait for
    // the answer, then Red, and Olive again.
    QCOMPARE(bench.LampColours(), (QList<QColor>{Olive, Lime, Red, Olive}));
    QCOMPARE(form.SampleRate->currentIndex(), rateBefore);
    QCOMPARE(form.Capture.ViewStart(), 0);
    QCOMPARE(form.Capture.Marker1X(), 15);
    QVERIFY(form.BtnLoad->isEnabled());
    // Redrawn: the trigger line stands at column 300 of the digital area.
    QCOMPARE(form.PaintBox1->Picture().pixelColor(300, 100), Red);
    QCOMPARE(form.TPos->text(), QStringLiteral("Trigger 100"));
}

void AcquisitionTest::triggerWordGivesThePosition_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("triggerPos");
    QTest::addColumn<bool>("lineDrawn");
    // L is the low byte and H the high byte: 0x0110 is 272, less 256 gives 16.
    QTest::newRow("L=0x10 H=0x01") << 0x0110 << 16 << true;
    // The smallest word gives -256, a position before the first sample, so no line may be drawn.
    QTest::newRow("L=0 H=0") << 0x0000 << -256 << false;
}

void AcquisitionTest::triggerWordGivesThePosition()
{
    QFETCH(int, word);
    QFETCH(int, triggerPos);
    QFETCH(bool, lineDrawn);
    testsupport::DeviceWindow bench(Fixed(Ramp(0), static_cast<std::uint16_t>(word)));
    QVERIFY(bench.Acquire());
    QCOMPARE(bench.Form().Capture.TriggerPos(), triggerPos);
    // The trigger line is vertical and crosses every row, so searching row 100 over the full width
    // is enough to find it at any position.
    bool red = false;
    const QImage& picture = bench.Form().PaintBox1->Picture();
    for (int x = 0; x < picture.width(); ++x)
        red = red || picture.pixelColor(x, 100) == Red;
    QCOMPARE(red, lineDrawn);
}

void AcquisitionTest::requestBytes_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QByteArray>("sent");
    // A request is the rate index followed by the mask. The length is given because the literal
    // contains zero bytes; without it the QByteArray would end at the first one and be empty.
    QTest::newRow("1 µs, no mask") << 0 << "00000000" << QByteArray("\x00\x00", 2);
    // The leftmost digit of the mask is bit 7: "10000001" becomes 0x81, and "01000000" in the last
    // row 0x40.
    QTest::newRow("first and last") << 3 << "10000001" << QByteArray("\x03\x81", 2);
    QTest::newRow("eight ones") << 13 << "11111111" << QByteArray("\x0D\xFF", 2);
    QTest::newRow("Test") << 14 << "00000001" << QByteArray("\x0E\x01", 2);
    // The index -1 is sent as its low byte, 0xFF.
    QTest::newRow("no selection") << -1 << "01000000" << QByteArray("\xFF\x40", 2);
}

void AcquisitionTest::requestBytes()
{
    QFETCH(int, rateIndex);
    QFETCH(QString, mask);
    QFETCH(QByteArray, sent);
    testsupport::DeviceWindow bench;
    bench.Form().SampleRate->setCurrentIndex(rateIndex);
    bench.Form().TriggerMask->setText(mask);
    QVERIFY(bench.Acquire());
    // Compares everything the device received, so a byte too many fails as well as a wrong one.
    QCOMPARE(bench.Device().Received(), sent);
}

void AcquisitionTest::incompleteAnswerIsShownAndTold()
{
    sim::DeviceOptions options = Fixed(Ramp(1), 0x0110);
    options.StopAfter = 1002; // L, H and the first 1000 samples
    testsupport::DeviceWindow bench(options, 0);
    // Set up before the run, since the message appears while Acquire is still waiting; the result
    // is read through the pointer afterwards.
    const auto message = CaptureNextMessage();
    QVERIFY(bench.Acquire(30000));
    QVERIFY(message->contains(QStringLiteral("1000 von 2002")));
    const capture::SampleArray& samples = bench.Form().Capture.Samples();
    // The samples that arrived are kept and the missing ones read 255. The ramp wraps at 256, so
    // sample 300 is 44.
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(samples[static_cast<std::size_t>(i)], i < 1000 ? static_cast<std::uint8_t>(i & 0xFF) : 255);
    // The trigger word comes ahead of the samples, so it is valid although the answer broke off.
    QCOMPARE(bench.Form().Capture.TriggerPos(), 16);
}

void AcquisitionTest::extraBytesDoNotShiftTheNextCapture()
{
    sim::DeviceOptions options = Fixed(Ramp(1), 0x0110);
    options.ExtraBytes = 7;
    testsupport::DeviceWindow bench(options);
    QVERIFY(bench.Acquire());
    QVERIFY(bench.Device().WaitForAnswers(1, 2000));
    // The next run must start with the surplus already waiting in the port; otherwise the test
    // could pass without ever meeting it.
    QVERIFY(testsupport::WaitFor(
        [&] { return bench.Form().SerialLink().PortHandle()->bytesAvailable() >= 7; })); // the surplus is in
    // Another ramp and another trigger word, so that leftover bytes taken for the start of this
    // answer would show in both: 0x0120 has to give 32.
    bench.Device().SetOptions(Fixed(Ramp(5), 0x0120));
    QVERIFY(bench.Acquire());
    QVERIFY(bench.Form().Capture.Samples() == Ramp(5));
    QCOMPARE(bench.Form().Capture.TriggerPos(), 32);
}

void AcquisitionTest::vanishedDeviceEndsTheRunWithoutSpinning()
{
    sim::DeviceOptions options = Fixed(Ramp(1), 0x0110);
    options.Silent = true;
    // The first run is answered normally, so that there is a capture the failed run could damage.
    // The silent options are set after it.
    testsupport::DeviceWindow bench(Fixed(Ramp(7), 0x0100));
    TForm1& form = bench.Form();
    QVERIFY(bench.Acquire());
    const capture::SampleArray before = form.Capture.Samples();

    bench.Device().SetOptions(options);
    QVERIFY(bench.StartAndAwaitRequest());
    // Installed before the device vanishes, or the message could come and go unseen.
    const auto message = CaptureNextMessage();
    bench.Device().Vanish();
    QVERIFY(testsupport::WaitFor([&] { return !form.RunInProgress(); }, 5000));
    QCOMPARE(*message, QStringLiteral("Verbindung zum Gerät unterbrochen!"));
    QVERIFY(form.windowTitle().endsWith(QStringLiteral(" | disconnected")));
    QVERIFY(!form.windowTitle().contains(QStringLiteral("<=>")));
    QVERIFY(!form.Startsampling->isEnabled());
    // The broken run must leave the previous capture as it was.
    QVERIFY(form.Capture.Samples() == before);

    // With the line gone nothing may keep the processor busy: a spin takes most of a core, an
    // idle window next to nothing.
    constexpr int IdleMs = 400;
    const double cpuBefore = ProcessCpuSeconds();
    // qWait keeps the event loop running, so a handler that is called over and over for the dead
    // line would show up in the processor time.
    QTest::qWait(IdleMs);
    const double cpuUsed = ProcessCpuSeconds() - cpuBefore;
    // The limit is 0.3 x 400 / 1000 = 0.12 s of processor time in 0.4 s, well below a spin and
    // well above an idle window.
    QVERIFY2(cpuUsed < 0.3 * IdleMs / 1000, qPrintable(QString::number(cpuUsed)));

    // The window still works: scrolling moves the view.
    form.ScrollBar1->setValue(200);
    QCOMPARE(form.Capture.ViewStart(), 200);
    QVERIFY(form.BtnLoad->isEnabled());
}

void AcquisitionTest::startDuringTheWaitAbandonsIt()
{
    testsupport::DeviceWindow bench(Fixed(Ramp(2), 0x0150));
    TForm1& form = bench.Form();
    QVERIFY(bench.Acquire());
    // Ramp(9) is never sent; finding Ramp(2) afterwards shows that the abandoned run left the
    // samples alone.
    sim::DeviceOptions silent = Fixed(Ramp(9), 0x0100);
    silent.Silent = true;
    bench.Device().SetOptions(silent);

    QVERIFY(bench.StartAndAwaitRequest());
    // Time with events handled, to show that the run goes on waiting and does not end by itself.
    QTest::qWait(200);
    QVERIFY(form.RunInProgress());
    QCOMPARE(form.LED1->BrushColor(), Lime);
    QVERIFY(!form.BtnLoad->isEnabled());
    // The button that starts a run also ends a waiting one. The checks follow without a wait in
    // between, so the run must be over, the lamp back and loading enabled again by the time the
    // click returns.
    QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    QVERIFY(!form.RunInProgress());
    QCOMPARE(form.LED1->BrushColor(), Olive);
    QVERIFY(form.BtnLoad->isEnabled());
    QVERIFY(form.Capture.Samples() == Ramp(2));
    QCOMPARE(form.Capture.TriggerPos(), 0x50);

    // A further run has to work after the abandoned one, and its own ramp tells its samples from
    // both earlier sets.
    bench.Device().SetOptions(Fixed(Ramp(4), 0x0160));
    QVERIFY(bench.Acquire());
    QVERIFY(form.Capture.Samples() == Ramp(4));
}

void AcquisitionTest::windowWorksDuringTheWait()
{
    testsupport::DeviceWindow bench(Fixed(Ramp(1), 0x0100));
    TForm1& form = bench.Form();
    // Answered once the steps are done, or 1.5 s late at most: a window that waited for the
    // answer would have taken the capture before its steps.
    bench.Device().Hold(1500);
    QVERIFY(bench.StartAndAwaitRequest());
    QVERIFY(form.RunInProgress());
    form.ScrollBar1->setValue(300);
    QCOMPARE(form.Capture.ViewStart(), 300);
    QTest::mouseClick(form.PaintBox1, Qt::RightButton, {}, QPoint(700, 50));
    // The marker holds the column clicked in the window, 700, although the view now starts at 300.
    QCOMPARE(form.Capture.Marker1X(), 700);
    testsupport::SettleEvents(); // the events of both steps handled, and still no answer
    // Also guards the test itself: had the hold run out by now, the steps above would no longer
    // prove that the window works during the wait.
    QVERIFY(form.RunInProgress());
    bench.Device().Release();
    QVERIFY(testsupport::WaitFor([&] { return !form.RunInProgress(); }, 10000));
    QVERIFY(form.Capture.Samples() == Ramp(1));
    QCOMPARE(form.Capture.ViewStart(), 300); // the run leaves the view alone
    QCOMPARE(form.Capture.Marker1X(), 700);
}

// The fixture's window writes its settings, and Qt its own, into a folder of its own, which goes
// with it; the windows after it write where the test had them write before.
void AcquisitionTest::settingsFolderIsGivenBack()
{
    // Builds a new QSettings on each call, so the file name reflects the folder in force at that
    // moment, inside the block or after it.
    const auto qtSettingsFile = [] { return QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName(); };
    QTemporaryDir before;
    qputenv("XDG_CONFIG_HOME", before.path().toLocal8Bit());
    QString own;
    {
        // Lives just in this block: its end destroys the window and the fixture, and the checks
        // after it look at what they leave behind.
        testsupport::DeviceWindow bench;
        own = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY(own != before.path());
        QCOMPARE(qtSettingsFile(), own + QStringLiteral("/QtProject.conf"));
    }
    // The variable and Qt's own path are checked apart, because putting back the first alone would
    // not show that QSettings follows it.
    QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), before.path());
    QCOMPARE(qtSettingsFile(), before.filePath(QStringLiteral("QtProject.conf")));
    QVERIFY(!QFileInfo::exists(own));
}

QTEST_MAIN(AcquisitionTest)
#include "test_acquisition.moc"
