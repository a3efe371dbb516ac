// SPDX-License-Identifier: GPL-3.0-or-later
// Every way the device can misbehave, end to end over a pseudo-terminal: the window keeps
// working, nothing spins, the capture is the old one or the partial one with the user told, and
// the next normal run is right.
#include "link/RS232.h"
#include "tests/support/DeviceWindow.h"
#include "tests/support/MessageLog.h"
#include "tests/support/TestCaptures.h"
#include "tests/support/Wait.h"
#include "window/Application.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

using testsupport::Fixed;
using testsupport::ProcessCpuSeconds;
using testsupport::Ramp;

enum class Outcome {
    Complete,   // the new capture, whole
    Partial,    // the new capture with missing bytes at 255, and a message saying how many
    OldKept,    // the run was abandoned; the earlier capture stays
    Disconnect, // the line is gone; the earlier capture stays
};

struct Fault {
    bool silent = false;
    int delayMs = 0;
    std::optional<int> stopAfter;
    int extraBytes = 0;
    std::optional<int> vanishAfter;
    int pacedBaud = 0;                 // paced at this baud rate instead of as fast as it goes
    bool abandonWhileArriving = false; // Start again once the answer has begun
    bool vanishWhileStalled = false;   // the line goes while the window's thread is held up
    // An answer that stops ends after one read time-out too.
    int readTimeoutConstant = testsupport::QuickReadTimeout;
};

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Outcome)

class FaultMatrixTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fault_data();
    void fault();
};

void FaultMatrixTest::initTestCase()
{
    window::SetUpApplication();
}

void FaultMatrixTest::fault_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("received"); // bytes of the answer that arrive
    const auto with = [](auto set) {
        Fault fault;
        set(fault);
        return fault;
    };
    QTest::newRow("never answers, abandoned") << with([](Fault& f) { f.silent = true; }) << Outcome::OldKept << 0;
    // Ten read time-outs late: the first byte is awaited without limit.
    QTest::newRow("answers late") << with([](Fault& f) { f.delayMs = 210; }) << Outcome::Complete << 2002;
    QTest::newRow("stops after L: H and all samples missing")
        << with([](Fault& f) { f.stopAfter = 1; }) << Outcome::Partial << 1;
    QTest::newRow("stops after the trigger word") << with([](Fault& f) { f.stopAfter = 2; }) << Outcome::Partial << 2;
    // A read time-out per missing byte would outlast the wait for the run's end only at the real one.
    QTest::newRow("stops half-way") << with([](Fault& f) {
        f.stopAfter = 1002;
        f.readTimeoutConstant = devlink::RS232::ReadTimeoutConstant;
    }) << Outcome::Partial << 1002;
    QTest::newRow("last sample missing") << with([](Fault& f) { f.stopAfter = 2001; }) << Outcome::Partial << 2001;
    QTest::newRow("extra bytes") << with([](Fault& f) { f.extraBytes = 25; }) << Outcome::Complete << 2002;
    // The device closes its side once the program has read what was sent: the loss, not the gap,
    // ends the run, and only its box shows. Its thread may wake late on a loaded machine, so the
    // read time-out here is far longer than that.
    constexpr int VanishReadTimeout = 500;
    QTest::newRow("vanishes mid-answer") << with([](Fault& f) {
        f.vanishAfter = 700;
        f.readTimeoutConstant = VanishReadTimeout;
    }) << Outcome::Disconnect << 700;
    QTest::newRow("vanishes after the trigger word") << with([](Fault& f) {
        f.vanishAfter = 2;
        f.readTimeoutConstant = VanishReadTimeout;
    }) << Outcome::Disconnect << 2;
    // When the window's thread gets to run again, the read time-out and the loss are both due:
    // still the loss ends the run.
    QTest::newRow("vanishes while the window is held up") << with([](Fault& f) {
        f.stopAfter = 700;
        f.vanishWhileStalled = true;
        f.readTimeoutConstant = 200; // the first byte is surely seen before it runs out
    }) << Outcome::Disconnect << 700;
    // The device's thread paces from this process: on a loaded machine it may stall for longer
    // than the usual read time-out, which the window would rightly take for a quiet line. What is
    // still on its way when the next request is due lasts twice this, so only a quiet time that
    // counts from the last byte keeps the request back until the line is quiet.
    constexpr int PacedReadTimeout = 400;
    QTest::newRow("abandoned while the answer arrives") << with([](Fault& f) {
        f.pacedBaud = 24000; // the answer takes 834 ms
        f.abandonWhileArriving = true;
        f.readTimeoutConstant = PacedReadTimeout;
    }) << Outcome::OldKept << 0;
    QTest::newRow("surplus still arriving") << with([](Fault& f) {
        f.pacedBaud = 57600;
        f.extraBytes = 4500; // 781 ms after the answer
        f.readTimeoutConstant = PacedReadTimeout;
    }) << Outcome::Complete << 2002;
}

void FaultMatrixTest::fault()
{
    QFETCH(Fault, fault);
    QFETCH(Outcome, outcome);
    QFETCH(int, received);

    const capture::SampleArray oldSamples = Ramp(3);
    const capture::SampleArray faultySamples = Ramp(1);
    // An answer that stops must end after one read time-out, not one per missing byte.
    testsupport::DeviceWindow bench(Fixed(oldSamples, 256 + 40), fault.readTimeoutConstant);
    TForm1& form = bench.Form();
    QVERIFY(bench.Acquire());
    QVERIFY(form.Capture.Samples() == oldSamples);

    sim::DeviceOptions faulty = Fixed(faultySamples, 256 + 16);
    faulty.Silent = fault.silent;
    faulty.DelayMs = fault.delayMs;
    faulty.StopAfter = fault.stopAfter;
    faulty.ExtraBytes = fault.extraBytes;
    faulty.VanishAfter = fault.vanishAfter;
    if (fault.pacedBaud > 0) {
        faulty.Pace = sim::Pacing::Fixed;
        faulty.BaudRate = fault.pacedBaud;
    }
    bench.Device().SetOptions(faulty);

    const testsupport::MessageLog messages;

    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QVERIFY(bench.StartAndAwaitRequest());
    // The window answers while the run goes on.
    form.ScrollBar1->setValue(123);
    QCOMPARE(form.Capture.ViewStart(), 123);
    if (fault.silent) {
        QTest::qWait(10 * (fault.readTimeoutConstant + 1)); // the first byte is awaited without limit
        QVERIFY(form.RunInProgress());
        QTest::mouseClick(form.Startsampling, Qt::LeftButton); // abandon
    }
    if (fault.abandonWhileArriving) {
        QVERIFY(testsupport::WaitFor([&] { return bench.LampColours().contains(QColor(0xFF, 0x00, 0x00)); }, 5000));
        QVERIFY(form.RunInProgress());
        QTest::mouseClick(form.Startsampling, Qt::LeftButton);
    }
    if (fault.vanishWhileStalled) {
        QVERIFY(testsupport::WaitFor([&] { return bench.LampColours().contains(QColor(0xFF, 0x00, 0x00)); }, 5000));
        bench.Device().Vanish();
        QTest::qSleep(2 * (fault.readTimeoutConstant + 1)); // busy elsewhere, as on a loaded machine
    }
    QVERIFY(testsupport::WaitFor([&] { return !form.RunInProgress(); }, 30000));
    QVERIFY(testsupport::WaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    const double cpuUsed = ProcessCpuSeconds() - cpuBefore;
    QVERIFY2(cpuUsed < 0.5 * static_cast<double>(wall.elapsed()) / 1000.0 + 0.2,
             qPrintable(QStringLiteral("cpu %1 s over %2 ms").arg(cpuUsed).arg(wall.elapsed())));

    const capture::SampleArray& samples = form.Capture.Samples();
    switch (outcome) {
    case Outcome::Complete:
        QVERIFY(samples == faultySamples);
        QCOMPARE(form.Capture.TriggerPos(), 16);
        QCOMPARE(messages.Texts().join(u'|'), QString());
        break;
    case Outcome::Partial: {
        const int missing = 2002 - received;
        const QString told = messages.Texts().join(u'|');
        QVERIFY2(messages.Texts().size() == 1 && told.contains(QStringLiteral("%1 von 2002").arg(missing)),
                 qPrintable(told));
        for (int i = 0; i < capture::SampleCount; ++i)
            QCOMPARE(samples[static_cast<std::size_t>(i)],
                     i + 2 < received ? faultySamples[static_cast<std::size_t>(i)] : std::uint8_t{255});
        QCOMPARE(form.Capture.TriggerPos(), received >= 2 ? 16 : 0x10 - 512); // H missing: L - 512
        break;
    }
    case Outcome::OldKept:
    case Outcome::Disconnect:
        QVERIFY(samples == oldSamples);
        QCOMPARE(form.Capture.TriggerPos(), 40);
        break;
    }

    if (outcome == Outcome::OldKept)
        QCOMPARE(messages.Texts().join(u'|'), QString());
    if (outcome == Outcome::Disconnect) {
        QCOMPARE(messages.Texts().join(u'|'), QStringLiteral("Verbindung zum Gerät unterbrochen!"));
        QVERIFY(!form.Startsampling->isEnabled());
        QVERIFY(form.windowTitle().endsWith(QStringLiteral(" | disconnected")));
        form.ScrollBar1->setValue(10);
        QCOMPARE(form.Capture.ViewStart(), 10);
        return;
    }

    // The next normal run is right, whatever the last one left in the port.
    const capture::SampleArray nextSamples = Ramp(5);
    bench.Device().SetOptions(Fixed(nextSamples, 256 + 77));
    QVERIFY(bench.Acquire());
    QVERIFY(samples == nextSamples);
    QCOMPARE(form.Capture.TriggerPos(), 77);
    QCOMPARE(form.Capture.ViewStart(), 123);
}

QTEST_MAIN(FaultMatrixTest)
#include "test_faultmatrix.moc"
