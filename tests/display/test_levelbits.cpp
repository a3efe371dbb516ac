// SPDX-License-Identifier: GPL-3.0-or-later
// The channels' level and edge bits against each sample's own bits, across word boundaries,
// ragged ends and the capture's first sample.
#include "display/LevelBits.h"

#include <QTest>

#include <random>

class LevelBitsTest : public QObject {
    Q_OBJECT

private slots:
    void bitsMatchTheSamples_data();
    void bitsMatchTheSamples();
};

void LevelBitsTest::bitsMatchTheSamples_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Both ends are inclusive: 700 to 1147 is 448 samples, and 656 to 1999 below is 1344.
    QTest::newRow("a normal view") << 700 << 1147;
    QTest::newRow("from the capture's first sample") << 0 << 447;
    QTest::newRow("the widest run, to the last sample") << 656 << 1999;
    QTest::newRow("ragged: neither end on a word or byte") << 3 << 133;
    QTest::newRow("one sample") << 64 << 64;
    QTest::newRow("just over a word") << 100 << 164;
}

void LevelBitsTest::bitsMatchTheSamples()
{
    QFETCH(int, first);
    QFETCH(int, last);
    // The seed comes from the range, so a row gets the same samples on each run and a failure can
    // be repeated.
    std::mt19937 random(first * 7919 + last);
    capture::SampleArray samples;
    for (auto& sample : samples)
        sample = std::uint8_t(random());
    const display::LevelBits bits(samples, first, last);
    for (int k = 0; k < capture::ChannelCount; ++k)
        for (int i = 0; i <= last - first; ++i) {
            // Sample 0 has no predecessor and is compared with itself, so it never has an edge. A
            // view starting later does look at the sample before it: for first = 700, bit 0
            // compares samples 700 and 699.
            const int c = first + i, before = samples[std::size_t(c > 0 ? c - 1 : c)];
            const unsigned level = (samples[std::size_t(c)] >> k) & 1,
                           edge = ((samples[std::size_t(c)] ^ before) >> k) & 1;
            if (bits.Levels(k, i, 1) != level || bits.Edges(k, i, 1) != edge)
                QFAIL(qPrintable(QStringLiteral("channel %1, sample %2").arg(k).arg(c)));
            // The earliest sample of a group is its lowest bit. Shifting by 3 leaves the bit of
            // sample i, and a stray bit above the four would fail the comparison.
            if (i % 4 == 3) // a group of four as the traces read it
                QCOMPARE(bits.Levels(k, i - 3, 4) >> 3, level);
        }
}

QTEST_GUILESS_MAIN(LevelBitsTest)
#include "test_levelbits.moc"
