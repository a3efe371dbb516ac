// SPDX-License-Identifier: GPL-3.0-or-later
// Where two captures differ: known flips on a busy capture against the ranges each channel lists.
#include "capture/CaptureDifference.h"

#include <QTest>

#include <algorithm>

// Channel `channel` inverted over samples first..last.
struct Flip {
    int channel;
    int first;
    int last;
};

using Ranges = std::vector<capture::DifferingRange>;
using Flips = std::vector<Flip>;
// Lets the test table store these types as columns and QFETCH read them back.
Q_DECLARE_METATYPE(Ranges)
Q_DECLARE_METATYPE(Flips)

namespace {

// Every channel busy, so a flip is never hidden by equal neighbours.
capture::SampleArray Busy()
{
    capture::SampleArray samples{};
    for (int i = 0; i < capture::SampleCount; ++i)
        samples[std::size_t(i)] = std::uint8_t((i * 37) ^ (i >> 3));
    return samples;
}

} // namespace

class CaptureDifferenceTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: ranges() runs once for each row that ranges_data() adds.
    void ranges_data();
    void ranges();
};

void CaptureDifferenceTest::ranges_data()
{
    // A row gives the flips made in the second capture, the mask of channels to compare, the one
    // channel whose list is checked exactly, and that list.
    QTest::addColumn<Flips>("flips");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("channel");
    QTest::addColumn<Ranges>("expected");
    using V = Flips;
    QTest::newRow("equal") << V{} << 0xFF << 3 << Ranges{};
    QTest::newRow("one sample") << V{{2, 1000, 1000}} << 0xFF << 2 << Ranges{{1000, 1000}};
    // The ends of the capture: a range still open at sample 1999 has to be closed there, although
    // no equal sample follows.
    QTest::newRow("first and last sample")
        << V{{7, 0, 0}, {7, 1999, 1999}} << 0xFF << 7 << Ranges{{0, 0}, {1999, 1999}};
    QTest::newRow("a run") << V{{0, 10, 19}} << 0xFF << 0 << Ranges{{10, 19}};
    // Samples 19 and 20 are neighbours, so the two flips must come back as one range; in the next
    // row sample 20 is equal and splits them.
    QTest::newRow("runs that touch join") << V{{4, 10, 19}, {4, 20, 25}} << 0xFF << 4 << Ranges{{10, 25}};
    QTest::newRow("a gap of one keeps them apart")
        << V{{4, 10, 19}, {4, 21, 25}} << 0xFF << 4 << Ranges{{10, 19}, {21, 25}};
    QTest::newRow("another channel's flip is not this one's") << V{{1, 10, 19}} << 0xFF << 0 << Ranges{};
    // 0xDF has every bit set but bit 5, so the flips on channel 5 must not be reported.
    QTest::newRow("a channel left out") << V{{5, 100, 200}} << 0xDF << 5 << Ranges{};
    // 0x40 asks for channel 6 alone, and its single range covers all 2000 samples.
    QTest::newRow("the whole capture") << V{{6, 0, 1999}} << 0x40 << 6 << Ranges{{0, 1999}};
}

void CaptureDifferenceTest::ranges()
{
    QFETCH(Flips, flips);
    QFETCH(int, channels);
    QFETCH(int, channel);
    QFETCH(Ranges, expected);
    const capture::SampleArray a = Busy();
    capture::SampleArray b = a;
    // Flips are applied with XOR, so two flips of one channel that overlap would cancel out where
    // they do. The rows keep them disjoint, which lets the expected ranges follow directly from
    // the flips.
    for (const Flip& flip : flips)
        for (int i = flip.first; i <= flip.last; ++i)
            b[std::size_t(i)] ^= std::uint8_t(1U << flip.channel);

    const capture::ChannelDifferences differences = capture::CompareCaptures(a, b, std::uint8_t(channels));
    QCOMPARE(differences[std::size_t(channel)], expected);
    // Comparing is symmetric, and only the channels asked for and flipped have ranges.
    QVERIFY(capture::CompareCaptures(b, a, std::uint8_t(channels)) == differences);
    // Checks all channels, not only the one in the row: a list must be empty exactly when its
    // channel was not flipped or not asked for.
    for (int other = 0; other < capture::ChannelCount; ++other) {
        const bool flipped = std::any_of(flips.begin(), flips.end(), [&](const Flip& f) { return f.channel == other; });
        const bool asked = (channels >> other & 1) != 0;
        QCOMPARE(differences[std::size_t(other)].empty(), !(flipped && asked));
    }
    // An empty expected list alone does not mean equal captures. In the row with the other
    // channel's flip, channel 0 has no ranges, yet channel 1 was asked for and differs, so
    // SameCaptures must be false. With channel 5 left out of the mask, its flips do not count and
    // the result must be true.
    QCOMPARE(capture::SameCaptures(differences),
             expected.empty() && std::none_of(flips.begin(), flips.end(),
                                              [&](const Flip& f) { return (channels >> f.channel & 1) != 0; }));
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(CaptureDifferenceTest)
#include "test_capturedifference.moc"
