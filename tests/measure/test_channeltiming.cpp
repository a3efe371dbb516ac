// SPDX-License-Identifier: GPL-3.0-or-later
// Timing of each channel over a range: hand-made levels, then the simulated device's demo mix.
#include "measure/ChannelTiming.h"
#include "sim/Answer.h"

#include <QTest>

#include <vector>

namespace {

// "r<rising> f<falling> P<count>:<min>/<avg>/<max> H… L… D<duty>", a part left out when absent.
QString Summary(const measure::ChannelTiming& t)
{
    const auto spread = [](const char* name, const std::optional<measure::Spread>& s) {
        return s ? QStringLiteral(" %1%2:%3/%4/%5")
                       .arg(QLatin1String(name))
                       .arg(s->Count)
                       .arg(s->Min.Value())
                       .arg(s->Average.Value())
                       .arg(s->Max.Value())
                 : QString();
    };
    QString text = QStringLiteral("r%1 f%2").arg(t.RisingEdges).arg(t.FallingEdges);
    text += spread("P", t.Period) + spread("H", t.High) + spread("L", t.Low);
    if (t.DutyPercent)
        text += QStringLiteral(" D%1").arg(t.DutyPercent->Value());
    return text;
}

// Channel 0 follows the digits, the other channels stay low.
std::vector<std::uint8_t> Levels(const QString& digits)
{
    std::vector<std::uint8_t> samples;
    for (QChar digit : digits)
        samples.push_back(digit == QLatin1Char('1') ? 1 : 0);
    return samples;
}

// The demo mix as the window gets it at "1 µs" with mask 10000000: the capture starts 244
// samples into the signal and the trigger lies on sample 256.
const capture::SampleArray& DemoCapture()
{
    static const sim::Answer answer = sim::MakeAnswer(0, 0x80);
    return answer.Samples;
}
constexpr int DemoSignalOffset = 244;

} // namespace

class ChannelTimingTest : public QObject {
    Q_OBJECT

private slots:
    void handMade_data();
    void handMade();
    void clockOverWholeCapture();
    void pwmPerPeriod_data();
    void pwmPerPeriod();
    void cutPulseAtRangeEnd();
    void channelsWithoutEnoughEdges();
};

void ChannelTimingTest::handMade_data()
{
    QTest::addColumn<QString>("levels");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("micros");
    QTest::addColumn<QString>("summary");
    QTest::newRow("flat") << "0000000" << 0 << 6 << 1 << "r0 f0";
    QTest::newRow("one rising edge") << "0001111" << 0 << 6 << 1 << "r1 f0";
    QTest::newRow("one whole high pulse") << "0011100" << 0 << 6 << 1 << "r1 f1 H1:3/3/3";
    QTest::newRow("one period") << "01110110" << 0 << 7 << 1 << "r2 f2 P1:4/4/4 H2:2/2.5/3 L1:1/1/1 D75";
    // The high pulse from sample 6 runs past the range and is longer than the whole one.
    QTest::newRow("last pulse cut by the range end")
        << "0111001111111" << 0 << 12 << 1 << "r2 f1 P1:5/5/5 H1:3/3/3 L1:2/2/2 D60";
    QTest::newRow("first pulse cut by the range start") << "1111100111000" << 0 << 12 << 1 << "r1 f2 H1:3/3/3 L1:2/2/2";
    QTest::newRow("edge on the first sample of the range counts")
        << "0011000110" << 2 << 8 << 1 << "r2 f1 P1:5/5/5 H1:2/2/2 L1:3/3/3 D40";
    QTest::newRow("edge just before the range does not") << "0011000110" << 3 << 8 << 1 << "r1 f1 L1:3/3/3";
    QTest::newRow("edge on the last sample counts")
        << "0011000110" << 0 << 7 << 1 << "r2 f1 P1:5/5/5 H1:2/2/2 L1:3/3/3 D40";
    QTest::newRow("uneven periods") << "0100110001110000" << 0 << 15 << 1 << "r3 f3 P2:3/4/5 H3:1/2/3 L2:2/2.5/3 D37.5";
    QTest::newRow("scaled by the time per sample") << "01110110" << 0 << 7 << 16000
                                                   << "r2 f2 P1:64000/64000/64000 H2:32000/40000/48000 "
                                                      "L1:16000/16000/16000 D75";
    QTest::newRow("range beyond the samples is clamped") << "0011100" << -5 << 99 << 1 << "r1 f1 H1:3/3/3";
    QTest::newRow("reversed range measures nothing") << "0011100" << 5 << 1 << 1 << "r0 f0";
}

void ChannelTimingTest::handMade()
{
    QFETCH(QString, levels);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, micros);
    QFETCH(QString, summary);
    const std::vector<std::uint8_t> samples = Levels(levels);
    const measure::ChannelTimings timings = measure::MeasureChannels(samples, first, last, micros);
    QCOMPARE(Summary(timings[0]), summary);
    QCOMPARE(Summary(timings[1]), QStringLiteral("r0 f0"));
}

void ChannelTimingTest::clockOverWholeCapture()
{
    const measure::ChannelTiming clock = measure::MeasureChannels(DemoCapture(), 0, 1999, 1)[1];
    // The clock rises on every sample n with n mod 10 = 5 of the signal: 200 times in the capture.
    QCOMPARE(Summary(clock), QStringLiteral("r200 f200 P199:10/10/10 H200:5/5/5 L199:5/5/5 D50"));
    QVERIFY(clock.FrequencyHz);
    QCOMPARE(clock.FrequencyHz->Value(), 100000.0);
}

void ChannelTimingTest::pwmPerPeriod_data()
{
    QTest::addColumn<int>("dutyStep"); // duty in tenths
    QTest::addColumn<int>("micros");
    for (int step = 1; step <= 9; ++step)
        QTest::addRow("%d0 %%", step) << step << 1;
    QTest::newRow("70 % at 5 µs") << 7 << 5;
}

void ChannelTimingTest::pwmPerPeriod()
{
    QFETCH(int, dutyStep);
    QFETCH(int, micros);
    // Signal period 9 + k has duty (k + 1) tenths; the range runs from its rising edge to the next.
    const int first = 100 * (8 + dutyStep) - DemoSignalOffset;
    const measure::ChannelTiming pwm = measure::MeasureChannels(DemoCapture(), first, first + 100, micros)[2];
    const double u = micros;
    QCOMPARE(pwm.RisingEdges, 2);
    QCOMPARE(pwm.FallingEdges, 1);
    QVERIFY(pwm.Period && pwm.High && pwm.Low && pwm.DutyPercent && pwm.FrequencyHz);
    QCOMPARE(pwm.Period->Average.Value(), 100 * u);
    QCOMPARE(pwm.FrequencyHz->Value(), 1e6 / (100 * u));
    QCOMPARE(pwm.High->Max.Value(), 10 * dutyStep * u);
    QCOMPARE(pwm.Low->Min.Value(), (100 - 10 * dutyStep) * u);
    QCOMPARE(pwm.DutyPercent->Value(), 10.0 * dutyStep);
}

void ChannelTimingTest::cutPulseAtRangeEnd()
{
    // The clock over samples 1..23: the high pulse from 21 is cut after three samples.
    const measure::ChannelTiming clock = measure::MeasureChannels(DemoCapture(), 1, 23, 1)[1];
    QCOMPARE(Summary(clock), QStringLiteral("r3 f2 P2:10/10/10 H2:5/5/5 L2:5/5/5 D50"));
    // Half a 40 % PWM period: one whole high pulse, the low one runs on past the range.
    const int first = 300 - DemoSignalOffset;
    const measure::ChannelTiming pwm = measure::MeasureChannels(DemoCapture(), first, first + 50, 1)[2];
    QCOMPARE(Summary(pwm), QStringLiteral("r1 f1 H1:40/40/40"));
}

void ChannelTimingTest::channelsWithoutEnoughEdges()
{
    // Signal samples 244..294: SPI select stays low, CH 7 stays low, CH 6 rises once at 250.
    const measure::ChannelTimings timings = measure::MeasureChannels(DemoCapture(), 0, 50, 1);
    QCOMPARE(Summary(timings[5]), QStringLiteral("r0 f0"));
    QCOMPARE(Summary(timings[7]), QStringLiteral("r0 f0"));
    QCOMPARE(Summary(timings[6]), QStringLiteral("r1 f0"));
    QVERIFY(!timings[6].FrequencyHz);
}

QTEST_MAIN(ChannelTimingTest)
#include "test_channeltiming.moc"
