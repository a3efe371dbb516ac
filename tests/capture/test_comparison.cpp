// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison model: differences that follow the capture shown, where a series stops, and the
// next difference after a sample.
#include "capture/Comparison.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// Builds recordings with known differences and checks what a Comparison makes of them. A
// Comparison watches a ShownCapture, so the tests change the shown recording and then ask the
// comparison again, without handing it anything. WithFlips inverts the given channel bits in a
// default recording, bit n standing for channel n, so its flips are exactly the differences from
// the reference WithFlips({}). Sample numbers are not checked and must lie within the recording,
// whose last sample is 1999.
capture::Recording WithFlips(std::initializer_list<std::pair<int, std::uint8_t>> flips)
{
    capture::Recording recording;
    for (const auto& [sample, channels] : flips)
        recording.Samples[std::size_t(sample)] ^= channels;
    return recording;
}

} // namespace

class ComparisonTest : public QObject {
    Q_OBJECT

private slots:
    void differencesFollowTheShownCapture();
    void stopsOnlyOnAChosenChannelThatDiffers_data();
    void stopsOnlyOnAChosenChannelThatDiffers();
    void nextDifferenceAfter_data();
    void nextDifferenceAfter();
};

void ComparisonTest::differencesFollowTheShownCapture()
{
    // Declared before the comparison and so destroyed after it, since the comparison follows this
    // object.
    capture::ShownCapture shown;
    capture::Comparison comparison(shown);
    QVERIFY(capture::SameCaptures(comparison.Differences())); // no reference: nothing differs
    QSignalSpy changed(&comparison, &capture::Comparison::Changed);
    comparison.SetReference(WithFlips({}));
    QCOMPARE(changed.size(), 1);
    QVERIFY(!comparison.Marks()); // marked only while comparing
    comparison.SetComparing(true);
    QVERIFY(comparison.Marks());

    shown.SetRecording(WithFlips({{7, 0x04}, {8, 0x04}}));
    // 0x04 is bit 2, so the difference is on channel 2. Samples 7 and 8 are neighbours and form
    // one range, with both ends included.
    QCOMPARE(comparison.Differences()[2], (std::vector<capture::DifferingRange>{{7, 8}}));
    shown.SetRecording(WithFlips({{1999, 0x80}}));
    // The ranges of the earlier recording must be gone, not added to.
    QVERIFY(comparison.Differences()[2].empty());
    QCOMPARE(comparison.Differences()[7], (std::vector<capture::DifferingRange>{{1999, 1999}}));
    // The reference becomes the very capture on show, so the flip at sample 1999 stops being a
    // difference.
    comparison.SetReference(shown.Whole());
    QVERIFY(capture::SameCaptures(comparison.Differences()));
}

void ComparisonTest::stopsOnlyOnAChosenChannelThatDiffers_data()
{
    QTest::addColumn<bool>("withReference");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("stops");
    // The capture shown differs from the reference on CH 2 and CH 5.
    QTest::newRow("a chosen channel differs") << true << true << 0x04 << true;
    // 0x21 chooses channels 0 and 5. Channel 0 is equal in both captures, so channel 5 alone has
    // to be enough.
    QTest::newRow("one of several chosen differs") << true << true << 0x21 << true;
    // 0xDB is 0xFF without 0x04 and 0x20: every channel except the two that differ.
    QTest::newRow("no chosen channel differs") << true << true << 0xDB << false;
    QTest::newRow("stopping off") << true << false << 0xFF << false;
    QTest::newRow("no channel chosen") << true << true << 0x00 << false;
    QTest::newRow("no reference") << false << true << 0xFF << false;
}

void ComparisonTest::stopsOnlyOnAChosenChannelThatDiffers()
{
    QFETCH(bool, withReference);
    QFETCH(bool, stop);
    QFETCH(int, channels);
    QFETCH(bool, stops);
    capture::ShownCapture shown;
    capture::Comparison comparison(shown);
    if (withReference)
        comparison.SetReference(WithFlips({}));
    // The choice is made before the recording arrives, as in a series, and the answer is read for
    // the recording that came last.
    comparison.SetStop(stop, std::uint8_t(channels));
    shown.SetRecording(WithFlips({{100, 0x04}, {1500, 0x20}}));
    QCOMPARE(comparison.StopsSeries(), stops);
}

void ComparisonTest::nextDifferenceAfter_data()
{
    QTest::addColumn<int>("after");
    QTest::addColumn<std::optional<int>>("next");
    // Runs: CH 0 10..12, CH 1 11..11 and 40..40, CH 7 1999.
    QTest::newRow("before all") << -1 << std::optional<int>(10);
    // The search looks for starts of runs on any channel: channel 1 begins to differ at 11 while
    // the run on channel 0 is still going on.
    QTest::newRow("on a run's start") << 10 << std::optional<int>(11);
    // Sample 12 also differs, but it continues the run on channel 0, so the next start is 40.
    QTest::newRow("inside a run: the next run's start") << 11 << std::optional<int>(40);
    QTest::newRow("to the capture's last sample") << 40 << std::optional<int>(1999);
    QTest::newRow("after the last: the first again") << 1999 << std::optional<int>(10);
}

void ComparisonTest::nextDifferenceAfter()
{
    QFETCH(int, after);
    QFETCH(std::optional<int>, next);
    capture::ShownCapture shown;
    capture::Comparison comparison(shown);
    QCOMPARE(comparison.NextDifferenceAfter(after), std::nullopt); // no reference
    comparison.SetReference(WithFlips({}));
    QCOMPARE(comparison.NextDifferenceAfter(after), std::nullopt); // nothing differs
    // Sample 11 flips 0x03, both channels 0 and 1, which lays the short run of channel 1 inside
    // the longer one of channel 0.
    shown.SetRecording(WithFlips({{10, 0x01}, {11, 0x03}, {12, 0x01}, {40, 0x02}, {1999, 0x80}}));
    QCOMPARE(comparison.NextDifferenceAfter(after), next);
}

QTEST_MAIN(ComparisonTest)
#include "test_comparison.moc"
