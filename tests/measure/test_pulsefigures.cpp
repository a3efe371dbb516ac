// SPDX-License-Identifier: GPL-3.0-or-later
// The figures under the mouse: hand-made levels on any channel, then the simulated device's demo mix.
#include "measure/PulseFigures.h"
#include "sim/Answer.h"
#include "sim/Patterns.h"

#include <QTest>

#include <vector>

namespace {

// The channel follows the digits, every other channel stays high, so no other bit leaks in.
std::vector<std::uint8_t> Levels(const QString& digits, int channel)
{
    std::vector<std::uint8_t> samples;
    // A 0 clears only the tested channel's bit: on channel 5 it becomes 0xDF, while a 1 becomes
    // 0xFF.
    for (QChar digit : digits)
        samples.push_back(std::uint8_t(digit == QLatin1Char('1') ? 0xFF : 0xFF & ~(1 << channel)));
    return samples;
}

QString Lines(const char* level, const char* width, const char* period, const char* frequency, const char* duty)
{
    // The values go in with a single arg call, which fills all places in one pass, so a percent
    // sign inside a value can't be taken for a place marker.
    return QStringLiteral("%1\nPulsbreite: %2\nPeriode: %3\nFrequenz: %4\nTastgrad: %5")
        .arg(QString::fromUtf8(level), QString::fromUtf8(width), QString::fromUtf8(period),
             QString::fromUtf8(frequency), QString::fromUtf8(duty));
}

// The demo mix at "1 µs" with mask 10000000: the capture starts 244 samples into the signal.
const capture::SampleArray& DemoCapture()
{
    // Built on the first call and then shared, since the clock test asks for it again on every
    // sample.
    static const sim::Answer answer = sim::MakeAnswer(0, 0x80);
    return answer.Samples;
}
// Capture sample s is signal sample s + 244, so sample 1 is signal sample 245, where the clock
// rises.
constexpr int DemoSignalOffset = 244;

} // namespace

class PulseFiguresTest : public QObject {
    Q_OBJECT

private slots:
    void handMade_data();
    void handMade();
    void demoClockEverywhere();
    void demoClockAtCaptureStart();
    void demoPwm_data();
    void demoPwm();
};

// A cycle runs from one rising edge to the next, and both of its pulses report it. In 01110110 the
// edges lie on samples 1 and 5, so sample 2 (high, 3 wide) and sample 4 (low, 1 wide) share the
// period 4 and the duty 3/4. A pulse that touches either end of the capture has no known width and
// gives dashes throughout.
void PulseFiguresTest::handMade_data()
{
    QTest::addColumn<QString>("levels");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("micros");
    QTest::addColumn<QString>("text");
    const char* dash = "—";
    QTest::newRow("high pulse in a period")
        << "01110110" << 0 << 2 << 1 << Lines("CH 0: High", "3 µs", "4 µs", "250 kHz", "75 %");
    QTest::newRow("low pulse takes the period it closes")
        << "01110110" << 0 << 4 << 1 << Lines("CH 0: Low", "1 µs", "4 µs", "250 kHz", "75 %");
    QTest::newRow("low pulse between two periods")
        << "0110010" << 5 << 3 << 1 << Lines("CH 5: Low", "2 µs", "4 µs", "250 kHz", "50 %");
    // Sample 5 belongs to the cycle it opens, 5 to 8, not to the one it ends: 2 high samples of 3
    // give 66,7 %.
    QTest::newRow("on the rising edge a new cycle begins")
        << "011101101" << 7 << 5 << 1 << Lines("CH 7: High", "2 µs", "3 µs", "333,333 kHz", "66,7 %");
    QTest::newRow("level from the capture's start")
        << "01110110" << 0 << 0 << 1 << Lines("CH 0: Low", dash, dash, dash, dash);
    QTest::newRow("level to the capture's end")
        << "01110111" << 2 << 7 << 1 << Lines("CH 2: High", dash, dash, dash, dash);
    // The width needs only the pulse's own two edges, so it is still given when no later rising
    // edge completes the period.
    QTest::newRow("no rising edge after the pulse")
        << "0011100" << 0 << 3 << 1 << Lines("CH 0: High", "3 µs", dash, dash, dash);
    QTest::newRow("flat channel") << "1111111" << 3 << 3 << 1 << Lines("CH 3: High", dash, dash, dash, dash);
    QTest::newRow("scaled by the time per sample")
        << "01110110" << 0 << 2 << 16000 << Lines("CH 0: High", "48 ms", "64 ms", "15,625 Hz", "75 %");
}

void PulseFiguresTest::handMade()
{
    QFETCH(QString, levels);
    QFETCH(int, channel);
    QFETCH(int, sample);
    QFETCH(int, micros);
    QFETCH(QString, text);
    // Calculation and wording are checked together, so a failure here may come from either call.
    QCOMPARE(measure::FiguresText(channel, measure::FiguresAt(Levels(levels, channel), channel, sample, micros)), text);
}

void PulseFiguresTest::demoClockEverywhere()
{
    // Every sample that has a whole cycle on either side gives the clock's figures.
    const int channel = sim::demo::ClockChannel;
    for (int sample = 11; sample < capture::SampleCount - 11; ++sample) {
        // The clock is low in the first half of its period and high in the second: sample 11 is
        // signal sample 255, 255 mod 10 = 5, so high.
        const bool high = (sample + DemoSignalOffset) % sim::demo::ClockPeriod >= sim::demo::ClockPeriod / 2;
        const QString expected = Lines(high ? "CH 1: High" : "CH 1: Low", "5 µs", "10 µs", "100 kHz", "50 %");
        QCOMPARE(measure::FiguresText(channel, measure::FiguresAt(DemoCapture(), channel, sample, 1)), expected);
    }
}

void PulseFiguresTest::demoClockAtCaptureStart()
{
    // Sample 0 is low and its level began before the capture did; sample 1 rises.
    const int channel = sim::demo::ClockChannel;
    QCOMPARE(measure::FiguresText(channel, measure::FiguresAt(DemoCapture(), channel, 0, 1)),
             Lines("CH 1: Low", "—", "—", "—", "—"));
    // The high pulse covers samples 1 to 5 and the next rise is on 11, so this first full cycle
    // already has all its figures.
    QCOMPARE(measure::FiguresText(channel, measure::FiguresAt(DemoCapture(), channel, 1, 1)),
             Lines("CH 1: High", "5 µs", "10 µs", "100 kHz", "50 %"));
}

void PulseFiguresTest::demoPwm_data()
{
    QTest::addColumn<int>("dutyStep"); // duty in tenths
    QTest::addColumn<bool>("high");
    for (int step = 1; step <= 9; ++step) {
        QTest::addRow("%d0 %% high", step) << step << true;
        QTest::addRow("%d0 %% low", step) << step << false;
    }
}

void PulseFiguresTest::demoPwm()
{
    QFETCH(int, dutyStep);
    QFETCH(bool, high);
    // Signal period 9 + k has duty (k + 1) tenths and begins with its rising edge.
    const int rising = sim::demo::PwmPeriod * (8 + dutyStep) - DemoSignalOffset;
    // Ten samples for each tenth of duty, as the PWM period is 100 samples.
    const int highSamples = 10 * dutyStep;
    // The two samples on either side of the falling edge, where an error of one would show. At 40
    // % the cycle rises on 956, so 995 is the last high sample and 996 the first low one.
    const int sample = high ? rising + highSamples - 1 : rising + highSamples;
    const measure::PulseFigures figures = measure::FiguresAt(DemoCapture(), sim::demo::PwmChannel, sample, 5);
    QCOMPARE(figures.High, high);
    // This must come before the lines below: it ends the test when a figure is absent, and they
    // read each one without asking.
    QVERIFY(figures.WidthMicros && figures.PeriodMicros && figures.FrequencyHz && figures.DutyPercent);
    // Only the width depends on the level: at 40 % it is 200 µs for the high pulse and 300 µs for
    // the low one.
    QCOMPARE(figures.WidthMicros->Value(), 5.0 * (high ? highSamples : 100 - highSamples));
    QCOMPARE(figures.PeriodMicros->Value(), 500.0);
    QCOMPARE(figures.FrequencyHz->Value(), 2000.0);
    // Duty is the high share of the cycle even when the sample is low, so both rows of a step
    // expect the same number.
    QCOMPARE(figures.DutyPercent->Value(), 10.0 * dutyStep);
}

QTEST_MAIN(PulseFiguresTest)
#include "test_pulsefigures.moc"
