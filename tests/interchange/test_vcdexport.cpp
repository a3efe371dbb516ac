// SPDX-License-Identifier: GPL-3.0-or-later
// The VCD writer: the whole text for a small capture, and the timescale and timestamps per rate.
#include "interchange/VcdExport.h"

#include <QTest>

namespace {

// Fixed, because the writer puts the date into the file and the tests compare the whole text.
const QDateTime Date(QDate(2024, 3, 1), QTime(12, 34, 56));

// The expected text up to the first timestamp. Just the comment and the timescale depend on the
// capture's trigger position and rate.
QByteArray Header(const QByteArray& comment, const QByteArray& timescale)
{
    QByteArray header = "$date\n\t2024-03-01 12:34:56\n$end\n"
                        "$version\n\tQuelvarin V1.19\n$end\n";
    header += "$comment\n\t" + comment + "\n$end\n";
    header += "$timescale " + timescale + " $end\n";
    // The wire identifiers are consecutive ASCII characters from '!' (0x21) on: channel k has 0x21
    // + k, which makes CH7 '(' (0x28). The expected value lines below use the same characters.
    header += "$scope module Quelvarin $end\n"
              "$var wire 1 ! CH0 $end\n"
              "$var wire 1 \" CH1 $end\n"
              "$var wire 1 # CH2 $end\n"
              "$var wire 1 $ CH3 $end\n"
              "$var wire 1 % CH4 $end\n"
              "$var wire 1 & CH5 $end\n"
              "$var wire 1 ' CH6 $end\n"
              "$var wire 1 ( CH7 $end\n"
              "$upscope $end\n"
              "$enddefinitions $end\n";
    return header;
}

} // namespace

class VcdExportTest : public QObject {
    Q_OBJECT

private slots:
    void smallCapture();
    void timescale_data();
    void timescale();
    void timestampsPerFamily_data();
    void timestampsPerFamily();
};

void VcdExportTest::smallCapture()
{
    // Four changes near the start, then the line stays: only changed wires, one per line.
    capture::SampleArray samples{};
    // 0x82 has CH1 and CH7 high. The first samples differ from it by single wires, so each
    // timestamp below can be followed by hand.
    samples.fill(0x82);
    samples[0] = 0x81;
    samples[1] = 0x81;
    samples[2] = 0x83;
    samples[3] = 0x02;
    samples[4] = 0x82;
    samples[1999] = 0x7D; // every wire changes at the last sample

    // Sample 1 repeats 0x81, so there is no "#1". From 0x81 to 0x83 only CH1 rises, from 0x83 to
    // 0x02 CH0 and CH7 fall, and 0x02 to 0x82 raises CH7 again. 0x82 to 0x7D flips all eight
    // wires. The closing "#2000" changes nothing but gives the last sample its duration.
    const QByteArray expected = Header("Trigger 1999, Abtastrate 1 \xC2\xB5s", "1 us") +
                                "#0\n$dumpvars\n1!\n0\"\n0#\n0$\n0%\n0&\n0'\n1(\n$end\n"
                                "#2\n1\"\n"
                                "#3\n0!\n0(\n"
                                "#4\n1(\n"
                                "#1999\n1!\n0\"\n1#\n1$\n1%\n1&\n1'\n0(\n"
                                "#2000\n";
    QCOMPARE(interchange::WriteVcd(samples, 1999, 0, Date), expected);
}

void VcdExportTest::timescale_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stepsPerSample");
    // Steps times timescale is the sample period: index 4 is 2 x 10 us = 20 us, index 13 is 16 x 1
    // ms. VCD allows only 1, 10 or 100 as the timescale's number, so the other periods need
    // several steps per sample.
    const int steps[] = {1, 2, 5, 1, 2, 5, 1, 2, 5, 1, 2, 4, 8, 16, 1};
    const char* const scales[] = {"1 us",   "1 us", "1 us", "10 us", "10 us", "10 us", "100 us", "100 us",
                                  "100 us", "1 ms", "1 ms", "1 ms",  "1 ms",  "1 ms",  "1 us"};
    for (int index = 0; index < 15; ++index)
        QTest::addRow("rate %d", index) << index << QString::fromLatin1(scales[index]) << steps[index];
    // An index outside 0 to 14, below or above, gives the same result as index 0 and must not read
    // past the table.
    QTest::newRow("no selection") << -1 << QStringLiteral("1 us") << 1;
    QTest::newRow("beyond the list") << 200 << QStringLiteral("1 us") << 1;
}

void VcdExportTest::timescale()
{
    QFETCH(int, rateIndex);
    QFETCH(QString, text);
    QFETCH(int, stepsPerSample);
    const interchange::VcdTimescale scale = interchange::VcdTimescaleFor(rateIndex);
    QCOMPARE(scale.text, text);
    QCOMPARE(scale.stepsPerSample, stepsPerSample);
}

void VcdExportTest::timestampsPerFamily_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("times");
    // A timestamp is the sample number times the steps per sample. For 16 ms that makes sample
    // 1999 "#31984", and the closing stamp is 2000 x 16 = 32000. The negative trigger position
    // goes into the comment as it is and shifts no timestamp.
    QTest::newRow("1 us") << 0 << Header("Trigger -256, Abtastrate 1 \xC2\xB5s", "1 us")
                          << QByteArray("#0 #1 #2 #1000 #1999 #2000");
    QTest::newRow("20 us") << 4 << Header("Trigger -256, Abtastrate 20 \xC2\xB5s", "10 us")
                           << QByteArray("#0 #2 #4 #2000 #3998 #4000");
    QTest::newRow("16 ms") << 13 << Header("Trigger -256, Abtastrate 16 ms", "1 ms")
                           << QByteArray("#0 #16 #32 #16000 #31984 #32000");
    QTest::newRow("Test") << 14 << Header("Trigger -256, Abtastrate Test", "1 us")
                          << QByteArray("#0 #1 #2 #1000 #1999 #2000");
    // Without a selected rate the comment says "keine", while the times count as for 1 us.
    QTest::newRow("no selection") << -1 << Header("Trigger -256, Abtastrate keine", "1 us")
                                  << QByteArray("#0 #1 #2 #1000 #1999 #2000");
}

void VcdExportTest::timestampsPerFamily()
{
    QFETCH(int, rateIndex);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, times);
    // Changes at samples 1, 2, 1000 and 1999 only.
    capture::SampleArray samples{};
    // Sample 0 stays 0, so the step to 0x10 is the first change after the initial dump.
    samples[1] = 0x10;
    samples[2] = 0x11;
    // Holds 0x11 up to sample 999; the fall back to 0 at sample 1000 is the change expected there.
    for (std::size_t i = 3; i < 1000; ++i)
        samples[i] = 0x11;
    samples[1999] = 0x01;

    const QByteArray text = interchange::WriteVcd(samples, -256, rateIndex, Date);
    QVERIFY(text.startsWith(header));
    QByteArrayList stamps;
    // The leading '#' marks timestamps alone. CH2 also has '#' as its identifier, but its value
    // lines read "0#" or "1#" and begin with the digit.
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith('#'))
            stamps << line;
    QCOMPARE(stamps.join(' '), times);
}

QTEST_APPLESS_MAIN(VcdExportTest)
#include "test_vcdexport.moc"
