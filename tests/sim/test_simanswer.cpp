// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated device's answer without a line: patterns, the trigger rule, the wire order.
#include "capture/SampleRates.h"
#include "sim/Answer.h"

#include <QTest>

#include <vector>

namespace {

int Channel(std::uint8_t sample, int channel)
{
    return (sample >> channel) & 1;
}

// Decodes 8N1 frames as a receiver would: wait for a falling edge, then read each bit at its middle.
QByteArray DecodeUart(const capture::SampleArray& samples, int channel, int samplesPerBit)
{
    QByteArray text;
    // Starts at 1 because the edge test looks back one sample. The loop bound keeps a whole
    // ten-bit frame inside the array, so a frame cut off by the end is left out.
    int i = 1;
    while (i + 10 * samplesPerBit <= capture::SampleCount) {
        if (!(Channel(samples[i - 1], channel) == 1 && Channel(samples[i], channel) == 0)) {
            ++i;
            continue;
        }
        // Bit 0 begins one bit time after the start edge and is read half a bit later: with 10
        // samples per bit, bit 0 is read at i + 15, bit 7 at i + 85 and the stop bit at i + 95.
        int value = 0;
        for (int bit = 0; bit < 8; ++bit)
            value |= Channel(samples[i + (bit + 1) * samplesPerBit + samplesPerBit / 2], channel) << bit;
        if (Channel(samples[i + 9 * samplesPerBit + samplesPerBit / 2], channel) != 1)
            return text + "<framing error>";
        text.append(char(value));
        // Moves on 9.5 bit times, so a start bit that follows directly is still ahead and its
        // falling edge is seen.
        i += 10 * samplesPerBit - samplesPerBit / 2; // into the stop bit
    }
    return text;
}

// Bytes shifted in on the rising clock edges while select is low, most significant bit first.
std::vector<int> DecodeSpi(const sim::SampleSource& source, std::int64_t from, std::int64_t to)
{
    std::vector<int> bytes;
    int value = 0, bits = 0;
    // Begins one past from, since an edge needs the sample before it.
    for (std::int64_t n = from + 1; n < to; ++n) {
        const std::uint8_t now = source(n), before = source(n - 1);
        // A high select drops a partly read byte, so a burst starts on a byte boundary.
        if (Channel(now, sim::demo::SpiSelectChannel) == 1) {
            bits = value = 0;
            continue;
        }
        if (Channel(before, sim::demo::SpiClockChannel) == 0 && Channel(now, sim::demo::SpiClockChannel) == 1) {
            value = value << 1 | Channel(now, sim::demo::SpiDataChannel);
            if (++bits == 8) {
                bytes.push_back(value);
                bits = value = 0;
            }
        }
    }
    return bytes;
}

} // namespace

class SimAnswerTest : public QObject {
    Q_OBJECT

private slots:
    void bytesAreTriggerWordLowHighThenSamples();
    void testRateGivesTheCounter_data();
    void testRateGivesTheCounter();
    void demoTriggerRule_data();
    void demoTriggerRule();
    void everyOtherRateGivesTheDemoMix();
    void demoUartCarriesTheSentence();
    void demoSpiBurstsDecode();
    void demoClockAndPwm();
    void demoSlowCounterOnTheTopChannels();
    void fixedSamplesKeepThemselves_data();
    void fixedSamplesKeepThemselves();
};

void SimAnswerTest::bytesAreTriggerWordLowHighThenSamples()
{
    sim::Answer answer;
    // The two bytes differ, so swapped halves would show; the falling ramp makes a shift by one
    // sample visible.
    answer.TriggerWord = 0x0110;
    for (int i = 0; i < capture::SampleCount; ++i)
        answer.Samples[i] = std::uint8_t(255 - i % 256);
    const QByteArray bytes = answer.Bytes();
    QCOMPARE(bytes.size(), 2002);
    QCOMPARE(std::uint8_t(bytes[0]), std::uint8_t(0x10));
    QCOMPARE(std::uint8_t(bytes[1]), std::uint8_t(0x01));
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(std::uint8_t(bytes[2 + i]), answer.Samples[i]);
}

void SimAnswerTest::testRateGivesTheCounter_data()
{
    QTest::addColumn<int>("mask");
    for (const int mask : {0x00, 0x01, 0x10, 0x81, 0xA5, 0xFF})
        QTest::addRow("mask 0x%02x", mask) << mask;
}

// The counter's first sample with all mask bits set is the sample whose value is the mask, and
// that is never more than the pre-trigger span in, so the counter always starts at 0.
void SimAnswerTest::testRateGivesTheCounter()
{
    QFETCH(int, mask);
    const sim::Answer answer = sim::MakeAnswer(capture::TestRateIndex, std::uint8_t(mask));
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(int(answer.Samples[i]), i % 256);
    // Position 0 is coded as 256: mask 0xA5 is first met at sample 165, giving 421, and mask 0xFF
    // at 255, giving 511.
    QCOMPARE(int(answer.TriggerWord), 256 + mask);
}

void SimAnswerTest::demoTriggerRule_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("triggerWord");
    QTest::addColumn<int>("captureStart"); // signal sample the capture starts at
    QTest::newRow("0 triggers at once") << 0x00 << 256 << 0;
    QTest::newRow("uart idles high") << 0x01 << 256 << 0;
    QTest::newRow("clock rises at 5") << 0x02 << 261 << 0;
    QTest::newRow("first data bit of the burst") << 0x10 << 256 + 204 << 0;
    // The data bit is already high at 204 and the clock follows at 208, so asking for both moves
    // the trigger four samples on.
    QTest::newRow("clock and data") << 0x18 << 256 + 208 << 0;
    // Channel 7 first rises at 500. This signal keeps at most 256 samples before the trigger, so
    // the capture starts at 244 and the trigger sits at position 256, word 512.
    QTest::newRow("ch7 late, start moves") << 0x80 << 256 + 256 << 500 - 256;
    QTest::newRow("ch6 and ch7") << 0xC0 << 256 + 256 << 750 - 256;
    QTest::newRow("all: never") << 0xFF << 0 << 0;
    QTest::newRow("spi clock with select high: never") << 0x28 << 0 << 0;
}

void SimAnswerTest::demoTriggerRule()
{
    QFETCH(int, mask);
    QFETCH(int, triggerWord);
    QFETCH(int, captureStart);
    const sim::Answer answer = sim::MakeAnswer(0, std::uint8_t(mask));
    QCOMPARE(int(answer.TriggerWord), triggerWord);
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(answer.Samples[i], sim::DemoSample(captureStart + i));
    // Here no sample matched; going on would index the samples at 0 - 256.
    if (triggerWord == sim::NoTriggerWord)
        return;
    const int trigger = triggerWord - 256;
    QCOMPARE(answer.Samples[trigger] & mask, mask);
    for (int i = 0; i < trigger; ++i)
        QVERIFY2((answer.Samples[i] & mask) != mask, qPrintable(QString::number(i)));
}

void SimAnswerTest::everyOtherRateGivesTheDemoMix()
{
    const sim::Answer demo = sim::MakeAnswer(0, 0);
    // 13 and 15 are the neighbours of 14, whose answer is the counter, so an off-by-one in the
    // rate check would show.
    for (const int rate : {1, 9, 13, 15, 255})
        QVERIFY2(sim::MakeAnswer(std::uint8_t(rate), 0).Samples == demo.Samples, qPrintable(QString::number(rate)));
    QVERIFY(sim::MakeAnswer(capture::TestRateIndex, 0).Samples != demo.Samples);
}

void SimAnswerTest::demoUartCarriesTheSentence()
{
    const sim::Answer answer = sim::MakeAnswer(3, 0);
    const QByteArray sentence(sim::UartSentence.data(), qsizetype(sim::UartSentence.size()));
    QCOMPARE(DecodeUart(answer.Samples, sim::demo::UartChannel, sim::demo::UartSamplesPerBit), sentence);
    // A character takes ten bits of ten samples, 100 in all; the sentence must end inside the
    // capture or its last characters would be lost.
    QVERIFY(sentence.size() * 100 + sim::demo::UartLead <= capture::SampleCount);
}

void SimAnswerTest::demoSpiBurstsDecode()
{
    const sim::SampleSource demo = sim::DemoSample;
    QCOMPARE(DecodeSpi(demo, 0, 2000), (std::vector<int>{0xA5, 0, 0xA5, 1, 0xA5, 2, 0xA5, 3}));
    // Far into the signal the burst number wraps at 256.
    QCOMPARE(DecodeSpi(demo, 258 * 500, 259 * 500), (std::vector<int>{0xA5, 2}));
}

void SimAnswerTest::demoClockAndPwm()
{
    const sim::Answer answer = sim::MakeAnswer(0, 0);
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(Channel(answer.Samples[i], sim::demo::ClockChannel), i % 10 >= 5 ? 1 : 0);

    // Duty cycle of each 100-sample period: 10 %, 20 %, ... 90 %, then again from 10 %.
    for (int period = 0; period < capture::SampleCount / 100; ++period) {
        int high = 0;
        for (int i = period * 100; i < period * 100 + 100; ++i)
            high += Channel(answer.Samples[i], sim::demo::PwmChannel);
        // Period 8 has 90 high samples and period 9 is back at 10. The count alone would not fix
        // where in the period they lie, hence the check of the first sample.
        QCOMPARE(high, 10 * (1 + period % 9));
        QCOMPARE(Channel(answer.Samples[period * 100], sim::demo::PwmChannel), 1); // rises at the period start
    }
}

void SimAnswerTest::demoSlowCounterOnTheTopChannels()
{
    const sim::Answer answer = sim::MakeAnswer(0, 0);
    // Shifting by 6 leaves channels 7 and 6 as a number: 0 from sample 0, 1 from 250, 3 from 750,
    // and 0 again from 1000.
    for (int i = 0; i < capture::SampleCount; ++i)
        QCOMPARE(answer.Samples[i] >> 6, (i / 250) % 4);
}

void SimAnswerTest::fixedSamplesKeepThemselves_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("triggerWord");
    QTest::newRow("mask 0") << 0x00 << 256;
    QTest::newRow("first 0x0F at 700") << 0x0F << 256 + 700;
    QTest::newRow("never") << 0xF0 << 0;
}

void SimAnswerTest::fixedSamplesKeepThemselves()
{
    QFETCH(int, mask);
    QFETCH(int, triggerWord);
    capture::SampleArray samples{};
    samples.fill(0x03);
    // The background 0x03 holds just two of the four bits in 0x0F, so a partial match must not
    // trigger, and of the two hits the one at 700 counts. Unlike the demo signal, fixed samples
    // are not shifted to bring the trigger down to 256: the word is 256 + 700 = 956.
    samples[700] = samples[900] = 0x0F;
    const sim::Answer answer = sim::TriggeredCapture(samples, std::uint8_t(mask));
    QCOMPARE(int(answer.TriggerWord), triggerWord);
    QVERIFY(answer.Samples == samples);
}

QTEST_GUILESS_MAIN(SimAnswerTest)
#include "test_simanswer.moc"
