// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated device alone, through its pseudo-terminal: the answer on the wire, stray bytes,
// the fault modes and the pacing.
#include "SlaveLine.h"
#include "sim/Device.h"
#include "sim/LineTiming.h"
#include "sim/Patterns.h"
#include "tests/support/Wait.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace {

QByteArray Request(int rateIndex, int mask)
{
    QByteArray bytes;
    bytes.append(char(rateIndex)).append(char(mask));
    return bytes;
}

sim::DeviceOptions Quick()
{
    sim::DeviceOptions options;
    // A lone byte is dropped after this much silence; 50 ms keeps loneByteIsDroppedAfterSilence()
    // short, while requestBytesMayComeApart() raises the value again.
    options.StrayGapMs = 50;
    return options;
}

} // namespace

// Apart from lineTimingFollowsTheFrame(), which needs only a terminal, the tests build a device of
// their own and then open its terminal, so no options or counters carry over. The device comes
// first because the line needs its path.
class SimDeviceTest : public QObject {
    Q_OBJECT

private slots:
    void answersWithTheWholeAnswerInWireOrder_data();
    void answersWithTheWholeAnswerInWireOrder();
    void fixedTriggerWordAndSamples_data();
    void fixedTriggerWordAndSamples();
    void requestBytesMayComeApart();
    void loneByteIsDroppedAfterSilence();
    void requestsDuringAnAnswerWaitTheirTurn();
    void optionsChangeBetweenRuns();
    void silentNeverAnswers();
    void lateAnswerComesAfterTheDelay();
    void heldAnswerWaitsForRelease();
    void holdEndsAfterItsLimit();
    void stopAfterSendsOnlyTheFirstBytes_data();
    void stopAfterSendsOnlyTheFirstBytes();
    void extraBytesFollowTheAnswer();
    void vanishAfterClosesTheLine_data();
    void vanishAfterClosesTheLine();
    void vanishClosesTheLineNow();
    void pacedAnswerTakesItsWireTime_data();
    void pacedAnswerTakesItsWireTime();
    void lineTimingFollowsTheFrame_data();
    void lineTimingFollowsTheFrame();
    void observerHearsEachRequest();
    void varyMovesEachAnswerAndGlitchesEveryTenth();
};

void SimDeviceTest::answersWithTheWholeAnswerInWireOrder_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("mask");
    QTest::newRow("1 us, mask 0") << 0 << 0x00;
    QTest::newRow("Test, mask 0x10") << 14 << 0x10;
    QTest::newRow("10 us, ch7") << 3 << 0x80;
    QTest::newRow("no selection, never") << 255 << 0xFF;
}

void SimDeviceTest::answersWithTheWholeAnswerInWireOrder()
{
    QFETCH(int, rate);
    QFETCH(int, mask);
    sim::Device device(Quick());
    QVERIFY(device.IsOpen());
    SlaveLine line(device.SlavePath());
    QVERIFY(line.IsOpen());

    QVERIFY(line.Write(Request(rate, mask)));
    // The expected bytes come from MakeAnswer(), whose content is tested without a line elsewhere;
    // here the way over the wire is at stake.
    const QByteArray expected = sim::MakeAnswer(std::uint8_t(rate), std::uint8_t(mask)).Bytes();
    QCOMPARE(line.Read(2002), expected);
    QCOMPARE(line.ReadFor(NothingMoreMs), QByteArray());
    QCOMPARE(device.Received(), Request(rate, mask));
    QCOMPARE(device.AnswersSent(), 1);
}

void SimDeviceTest::fixedTriggerWordAndSamples_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QByteArray>("head");
    // The explicit length is needed: read as a C string, "\x00\x00" would be empty. 0x0110 goes
    // out low byte first, as 10 01.
    QTest::newRow("trigger 16") << 0x0110 << QByteArray("\x10\x01", 2);
    QTest::newRow("no trigger line") << 0x0000 << QByteArray("\x00\x00", 2);
}

void SimDeviceTest::fixedTriggerWordAndSamples()
{
    QFETCH(int, word);
    QFETCH(QByteArray, head);
    sim::DeviceOptions options = Quick();
    capture::SampleArray samples{};
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[i] = std::uint8_t(i * 7);
    options.Samples = samples;
    // Takes the place of the trigger rule. For mask 0xFF the rule would find sample 73, where 73 *
    // 7 = 511 wraps to 0xFF, and give 329, so neither expected word can come from it.
    options.TriggerWord = std::uint16_t(word);
    sim::Device device(options);
    SlaveLine line(device.SlavePath());

    QVERIFY(line.Write(Request(0, 0xFF)));
    const QByteArray answer = line.Read(2002);
    QCOMPARE(answer.size(), 2002);
    QCOMPARE(answer.left(2), head);
    QCOMPARE(answer.mid(2), QByteArray(reinterpret_cast<const char*>(samples.data()), 2000));
}

void SimDeviceTest::requestBytesMayComeApart()
{
    sim::DeviceOptions options = Quick();
    options.StrayGapMs = 10'000; // however late a loaded machine lets the second byte go
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    QVERIFY(line.Write(QByteArray(1, char(14))));
    // The pause makes it likely that the device reads the two bytes separately.
    QTest::qWait(20);
    QVERIFY(line.Write(QByteArray(1, char(0x22))));
    QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0x22).Bytes());
}

void SimDeviceTest::loneByteIsDroppedAfterSilence()
{
    sim::Device device(Quick());
    SlaveLine line(device.SlavePath());
    QVERIFY(line.Write(QByteArray(1, char(0x77))));
    // 300 ms is well beyond the 50 ms gap, so the byte is dropped by now. If it were kept, it
    // would pair with the next byte into a request for rate 0x77 and mask 14, leaving 0x05 as half
    // a request.
    QCOMPARE(line.ReadFor(300), QByteArray()); // half a request is never answered

    QVERIFY(line.Write(Request(14, 0x05)));
    QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0x05).Bytes());
    QCOMPARE(line.ReadFor(NothingMoreMs), QByteArray());
    QCOMPARE(device.Received(), QByteArray(1, char(0x77)) + Request(14, 0x05));
    QCOMPARE(device.AnswersSent(), 1);
}

void SimDeviceTest::requestsDuringAnAnswerWaitTheirTurn()
{
    sim::DeviceOptions options = Quick();
    // At 230400 baud the answer takes about 87 ms, which gives time to send the second request
    // while the first is being answered.
    options.Pace = sim::Pacing::Fixed;
    options.BaudRate = 230400;
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    QVERIFY(line.Write(Request(14, 0x01)));
    QVERIFY(line.Read(100).size() == 100); // the first answer is under way
    QVERIFY(line.Write(Request(0, 0x80)));
    const QByteArray both = sim::MakeAnswer(14, 0x01).Bytes() + sim::MakeAnswer(0, 0x80).Bytes();
    // 100 of the 4004 bytes are already read; the remaining 3904 must be the rest of the first
    // answer and then the whole second one, with nothing mixed.
    QCOMPARE(line.Read(static_cast<int>(both.size()) - 100), both.mid(100));
    // The device counts an answer once its last byte is written, which may be just after it is read.
    QVERIFY(device.WaitForAnswers(2, 2000));
    QCOMPARE(device.AnswersSent(), 2);
}

void SimDeviceTest::optionsChangeBetweenRuns()
{
    sim::DeviceOptions options = Quick();
    // A fixed source overrides the asked rate: rate 0 is answered with the counter here, and rate
    // 14 with the demo mix after the change.
    options.Source = sim::Pattern::Counter;
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    QVERIFY(line.Write(Request(0, 0)));
    QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0).Bytes());

    options.Source = sim::Pattern::Demo;
    options.ExtraBytes = 3;
    device.SetOptions(options);
    QCOMPARE(device.Options().ExtraBytes, 3);
    QVERIFY(line.Write(Request(14, 0)));
    QCOMPARE(line.Read(2005), sim::MakeAnswer(0, 0).Bytes() + "\x55\x55\x55");
}

void SimDeviceTest::silentNeverAnswers()
{
    sim::DeviceOptions options = Quick();
    options.Silent = true;
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    QVERIFY(line.Write(Request(0, 0)));
    // Without this wait the silence could just mean that the request had not been read yet.
    QVERIFY(device.WaitForReceived(2, 2000));
    QCOMPARE(line.ReadFor(2 * NothingMoreMs), QByteArray());
    QCOMPARE(device.AnswersSent(), 0);
    QVERIFY(device.IsOpen());
}

void SimDeviceTest::lateAnswerComesAfterTheDelay()
{
    sim::DeviceOptions options = Quick();
    options.DelayMs = 200;
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(line.Write(Request(14, 0)));
    // Listens for 120 of the 200 ms, which leaves 80 ms of slack on a loaded machine.
    QCOMPARE(line.ReadFor(120), QByteArray());
    QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0).Bytes());
    QVERIFY2(clock.elapsed() >= 200, qPrintable(QString::number(clock.elapsed())));
}

void SimDeviceTest::heldAnswerWaitsForRelease()
{
    sim::Device device(Quick());
    SlaveLine line(device.SlavePath());
    // Set before the request, since the answer could otherwise be out already. The limit must
    // outlast the silence checked below, or the answer would come by itself.
    device.Hold(10000);
    QVERIFY(line.Write(Request(14, 0)));
    QVERIFY(device.WaitForReceived(2, 2000));
    QCOMPARE(line.ReadFor(2 * NothingMoreMs), QByteArray());
    QCOMPARE(device.AnswersSent(), 0);
    device.Release();
    QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0).Bytes());

    // Ended while it holds an answer, the device does not wait for a release.
    auto held = std::make_unique<sim::Device>(Quick());
    SlaveLine heldLine(held->SlavePath());
    held->Hold(10000);
    QVERIFY(heldLine.Write(Request(0, 0)));
    QVERIFY(held->WaitForReceived(2, 2000));
    // Ends the device while heldLine is still open, so the hang-up can be seen from the other
    // side.
    held.reset();
    QVERIFY(heldLine.SeesHangUp(2000));
}

// Unreleased, a hold is a delay: each answer comes once its limit has passed.
void SimDeviceTest::holdEndsAfterItsLimit()
{
    sim::Device device(Quick());
    SlaveLine line(device.SlavePath());
    device.Hold(100);
    // The second run shows that one Hold() covers a later answer too and is not used up by the
    // first.
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(line.Write(Request(14, 0)));
        QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0).Bytes());
        QVERIFY2(clock.elapsed() >= 100, qPrintable(QString::number(clock.elapsed())));
    }
}

void SimDeviceTest::stopAfterSendsOnlyTheFirstBytes_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("nothing") << 0;
    QTest::newRow("L only") << 1;
    QTest::newRow("trigger word") << 2;
    QTest::newRow("half the samples") << 1002;
    QTest::newRow("one short") << 2001;
}

void SimDeviceTest::stopAfterSendsOnlyTheFirstBytes()
{
    QFETCH(int, count);
    sim::DeviceOptions options = Quick();
    options.StopAfter = count;
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    const QByteArray whole = sim::MakeAnswer(14, 0x10).Bytes();

    for (int run = 0; run < 2; ++run) { // the device stays and cuts every answer
        QVERIFY(line.Write(Request(14, 0x10)));
        // A cut answer counts as sent, even with 0 bytes, so this waits until the device has
        // finished with the run before the reading starts.
        QVERIFY(device.WaitForAnswers(run + 1, 3000));
        QCOMPARE(line.Read(count), whole.left(count));
        QCOMPARE(line.ReadFor(50), QByteArray()); // all it sent is in: nothing more comes
    }
    QVERIFY(device.IsOpen());
}

void SimDeviceTest::extraBytesFollowTheAnswer()
{
    sim::DeviceOptions options = Quick();
    options.ExtraBytes = 5;
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    QVERIFY(line.Write(Request(14, 0)));
    QCOMPARE(line.Read(2007), sim::MakeAnswer(14, 0).Bytes() + QByteArray(5, sim::ExtraByte));
    QCOMPARE(line.ReadFor(NothingMoreMs), QByteArray());
}

void SimDeviceTest::vanishAfterClosesTheLine_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pace"); // baud rate, 0 for as fast as possible
    QTest::newRow("before the first byte") << 0 << 0;
    QTest::newRow("after the trigger word") << 2 << 0;
    QTest::newRow("mid-samples, fast") << 1500 << 0;
    QTest::newRow("mid-samples, paced") << 700 << 115200;
}

void SimDeviceTest::vanishAfterClosesTheLine()
{
    QFETCH(int, count);
    QFETCH(int, pace);
    sim::DeviceOptions options = Quick();
    options.VanishAfter = count;
    if (pace > 0) {
        options.Pace = sim::Pacing::Fixed;
        options.BaudRate = pace;
    }
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    QVERIFY(line.Write(Request(14, 0)));
    // Asks for ten bytes more than may come, so a byte sent past the limit would show. In the
    // paced row, 700 bytes at 115200 baud need about 61 ms, well within the 1000 ms allowed.
    QCOMPARE(line.Read(count + 10, 1000), sim::MakeAnswer(14, 0).Bytes().left(count));
    QVERIFY(device.WaitUntilGone(3000));
    QVERIFY(!device.IsOpen());
    QVERIFY(line.SeesHangUp(2000));
}

void SimDeviceTest::vanishClosesTheLineNow()
{
    sim::DeviceOptions options = Quick();
    options.Silent = true;
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    QVERIFY(line.Write(Request(0, 0)));
    QVERIFY(device.WaitForReceived(2, 2000));
    // Rules out that SeesHangUp() reports a hang-up on a line that is still open.
    QVERIFY(!line.SeesHangUp(100));
    device.Vanish();
    QVERIFY(!device.IsOpen());
    QVERIFY(line.SeesHangUp(2000));
}

void SimDeviceTest::pacedAnswerTakesItsWireTime_data()
{
    QTest::addColumn<int>("pacing");
    QTest::addColumn<int>("baud");      // for Fixed
    QTest::addColumn<int>("lineSpeed"); // what the program sets on its side of the line
    QTest::addColumn<int>("wireMs");    // 2002 bytes at 10 bits each
    // 2002 * 10 bits at 230400 baud take 86.9 ms. The line itself is set to 9600, where the answer
    // would need some 2085 ms and overrun the upper limit of 870 ms, so a device that followed the
    // line's speed would fail.
    QTest::newRow("fixed 230400") << int(sim::Pacing::Fixed) << 230400 << int(B9600) << 87;
    // Here the device takes the speed from the line, so the baud column is unused; 20020 bits at
    // 115200 take 173.8 ms.
    QTest::newRow("line at 115200") << int(sim::Pacing::Line) << 0 << int(B115200) << 174;
}

// Only a loose floor: a paced answer can never come sooner than its bits need.
void SimDeviceTest::pacedAnswerTakesItsWireTime()
{
    QFETCH(int, pacing);
    QFETCH(int, baud);
    QFETCH(int, lineSpeed);
    QFETCH(int, wireMs);
    sim::DeviceOptions options = Quick();
    options.Pace = sim::Pacing(pacing);
    options.BaudRate = baud;
    sim::Device device(options);
    SlaveLine line(device.SlavePath(), speed_t(lineSpeed));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(line.Write(Request(14, 0)));
    QCOMPARE(line.Read(2002), sim::MakeAnswer(14, 0).Bytes());
    const qint64 took = clock.elapsed();
    // The floor is 82 ms for the 87 ms row and 165 ms for the 174 ms one; the ceiling of ten times
    // the wire time leaves room for a loaded machine.
    QVERIFY2(took >= wireMs * 95 / 100 && took < 10 * wireMs, qPrintable(QString::number(took)));
}

void SimDeviceTest::lineTimingFollowsTheFrame_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("twoStopBits");
    QTest::addColumn<qint64>("byteNs");
    // Ten bits per byte with one stop bit, eleven with two, in nanoseconds: 520833, 1145833 and
    // 86805 for the three rows. The division cuts off the fraction and the comparison is exact, so
    // ByteTimeOfLine() must round down as well.
    QTest::newRow("19200 8N1") << int(B19200) << false << qint64(10'000'000'000LL / 19200);
    QTest::newRow("9600 8N2") << int(B9600) << true << qint64(11'000'000'000LL / 9600);
    QTest::newRow("115200 8N1") << int(B115200) << false << qint64(10'000'000'000LL / 115200);
}

void SimDeviceTest::lineTimingFollowsTheFrame()
{
    QFETCH(int, speed);
    QFETCH(bool, twoStopBits);
    QFETCH(qint64, byteNs);
    sim::PseudoTerminal pty;
    SlaveLine line(pty.SlavePath(), speed_t(speed));
    termios settings{};
    QCOMPARE(tcgetattr(line.Fd(), &settings), 0);
    if (twoStopBits)
        settings.c_cflag |= CSTOPB;
    QCOMPARE(tcsetattr(line.Fd(), TCSANOW, &settings), 0);
    // The settings were made on the slave side; on Linux the master descriptor reports those same
    // settings.
    QCOMPARE(qint64(sim::ByteTimeOfLine(pty.MasterFd()).count()), byteNs);
}

void SimDeviceTest::observerHearsEachRequest()
{
    sim::DeviceOptions options = Quick();
    options.Silent = true;
    sim::Device device(options);
    auto seen = std::make_shared<QList<sim::RequestSeen>>();
    std::mutex mutex;
    // The mutex guards the list between the callback and the checks, which may run on different
    // threads.
    device.OnRequest([&](const sim::RequestSeen& request) {
        const std::lock_guard lock(mutex);
        seen->append(request);
    });
    SlaveLine line(device.SlavePath());
    // Two requests in one write must still be split into pairs and reported one by one.
    QVERIFY(line.Write(Request(14, 0x10) + Request(0, 0xFF)));
    QVERIFY(device.WaitForReceived(4, 2000));
    // Having received the four bytes does not mean the callback has run for both requests, so this
    // waits for the second report.
    QVERIFY(testsupport::WaitFor(
        [&] {
            const std::lock_guard lock(mutex);
            return seen->size() == 2;
        },
        2000));
    const std::lock_guard lock(mutex);
    QCOMPARE(int(seen->at(0).Asked.RateIndex), 14);
    QCOMPARE(int(seen->at(0).Asked.Mask), 0x10);
    // The trigger word is worked out although the device stays silent: 256 + 16 is 0x110.
    QCOMPARE(int(seen->at(0).TriggerWord), 0x110);
    QCOMPARE(int(seen->at(1).TriggerWord), int(sim::NoTriggerWord));
}

void SimDeviceTest::varyMovesEachAnswerAndGlitchesEveryTenth()
{
    sim::DeviceOptions options = Quick();
    options.Vary = true;
    options.Source = sim::Pattern::Demo;
    sim::Device device(options);
    SlaveLine line(device.SlavePath());
    // 21 runs take in the answers with a glitch, k = 9 and 19, and one after the second, which
    // must be plain again.
    for (int k = 0; k < 21; ++k) {
        QVERIFY(line.Write(Request(0, 0)));
        const QByteArray answer = line.Read(2002);
        QCOMPARE(answer.size(), 2002);
        // Mask 0 triggers on the first sample: word 256, the capture from sample k of the mix.
        QCOMPARE(answer.left(2), QByteArray("\x00\x01", 2));
        for (int i = 0; i < capture::SampleCount; ++i) {
            std::uint8_t expected = sim::DemoSample(i + k);
            // The tenth and twentieth answers have bit 2 flipped at sample 1000 alone; XOR expects
            // the change whether the mix has 0 or 1 there.
            if (i == 1000 && (k == 9 || k == 19))
                expected ^= 0x04;
            QCOMPARE(std::uint8_t(answer[2 + i]), expected);
        }
    }
}

QTEST_GUILESS_MAIN(SimDeviceTest)
#include "test_simdevice.moc"
