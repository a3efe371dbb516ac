// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement range from the markers, and the texts of times, frequencies and the head line.
#include "measure/MeasureRange.h"
#include "measure/MeasurementTable.h"
#include "measure/TimeText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using measure::Fraction;

// Feeds exact fractions, marker positions and made-up captures to the measuring code and compares
// the German texts and ranges it returns. Qt Test runs a slot that has a _data partner once for
// each row added there, so a new case needs only a new row. Inputs are fractions rather than
// doubles, so a tie such as 2.0875 is a true tie and its rounding can be pinned to one answer. Two
// tests go the longer way, from sample bytes through BuildRangeTable to the cells of a row.
Q_DECLARE_METATYPE(measure::Fraction)

class MeasureTextTest : public QObject {
    Q_OBJECT

private slots:
    void timeText_data();
    void timeText();
    void frequencyText_data();
    void frequencyText();
    void percentText_data();
    void percentText();
    void tiesRoundTheSameWay_data();
    void tiesRoundTheSameWay();
    void missingValues();
    void rangeBetweenMarkers_data();
    void rangeBetweenMarkers();
    void rangeHead_data();
    void rangeHead();
    void rowWithoutEdges();
};

// The unit follows the rounded value, not the raw one: 9999996/10000 is 999.9996, which rounds to
// 1000 and so has to read 1 ms, not 1000 µs. Trailing zeros are dropped, and the minus is U+2212,
// not a hyphen.
void MeasureTextTest::timeText_data()
{
    QTest::addColumn<Fraction>("micros");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole µs") << Fraction{10} << u"10 µs"_s;
    QTest::newRow("decimal comma") << Fraction{25, 2} << u"12,5 µs"_s;
    QTest::newRow("three decimals at most") << Fraction{100, 3} << u"33,333 µs"_s;
    QTest::newRow("below 1000 µs") << Fraction{999} << u"999 µs"_s;
    QTest::newRow("1000 µs is 1 ms") << Fraction{1000} << u"1 ms"_s;
    QTest::newRow("ms keep every µs") << Fraction{1999} << u"1,999 ms"_s;
    QTest::newRow("rounding up into the next unit") << Fraction{9999996, 10000} << u"1 ms"_s;
    // 104.062499 rounds down. Rounding in two steps, first to 104.0625 and then to 104.063, would
    // fail here.
    QTest::newRow("just below half a thousandth") << Fraction{104062499, 1000000} << u"104,062 µs"_s;
    QTest::newRow("seconds") << Fraction{31984000} << u"31,984 s"_s;
    QTest::newRow("zero") << Fraction{0} << u"0 µs"_s;
    QTest::newRow("negative") << Fraction{-12} << u"\u221212 µs"_s;
    QTest::newRow("negative seconds") << Fraction{-4096000} << u"\u22124,096 s"_s;
    // The sign is settled after rounding too: -0.0001 becomes zero and shows no minus, while
    // -0.0005 in the next row is a tie and keeps it.
    QTest::newRow("a tiny negative is zero") << Fraction{-1, 10000} << u"0 µs"_s;
    QTest::newRow("a negative half away from zero") << Fraction{-1, 2000} << u"\u22120,001 µs"_s;
}

void MeasureTextTest::timeText()
{
    QFETCH(Fraction, micros);
    QFETCH(QString, text);
    QCOMPARE(measure::TimeText(micros), text);
}

// The row below 1 Hz is one period of 1999 samples at 16 ms, 31.984 s long: 1/31.984 is 0.03127,
// shown as 0,031.
void MeasureTextTest::frequencyText_data()
{
    QTest::addColumn<Fraction>("hertz");
    QTest::addColumn<QString>("text");
    QTest::newRow("clock at 1 µs") << Fraction{100000} << u"100 kHz"_s;
    QTest::newRow("below 1 Hz") << Fraction{1000000, 31984000} << u"0,031 Hz"_s;
    QTest::newRow("Hz with decimals") << Fraction{125, 4} << u"31,25 Hz"_s;
    QTest::newRow("kHz with decimals") << Fraction{1000000, 3} << u"333,333 kHz"_s;
    QTest::newRow("MHz") << Fraction{1500000} << u"1,5 MHz"_s;
}

void MeasureTextTest::frequencyText()
{
    QFETCH(Fraction, hertz);
    QFETCH(QString, text);
    QCOMPARE(measure::FrequencyText(hertz), text);
}

// Percentages keep one decimal where times and frequencies keep three. 99.96 rounds to 100,0 and
// loses the zero; 6.25 goes up to 6,3, where rounding half to even would give 6,2.
void MeasureTextTest::percentText_data()
{
    QTest::addColumn<Fraction>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << Fraction{50} << u"50 %"_s;
    QTest::newRow("a third") << Fraction{100, 3} << u"33,3 %"_s;
    QTest::newRow("one decimal") << Fraction{75, 2} << u"37,5 %"_s;
    QTest::newRow("rounding up to whole") << Fraction{9996, 100} << u"100 %"_s;
    QTest::newRow("an exact half") << Fraction{25, 4} << u"6,3 %"_s;
}

void MeasureTextTest::percentText()
{
    QFETCH(Fraction, percent);
    QFETCH(QString, text);
    QCOMPARE(measure::PercentText(percent), text);
}

// Periods on CH 0 whose average or frequency is an exact tie at the third decimal: each rounds up,
// whatever the sample lengths that give it.
void MeasureTextTest::tiesRoundTheSameWay_data()
{
    QTest::addColumn<QList<int>>("periods"); // in samples
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<QString>("average");
    QTest::addColumn<QString>("frequency");
    // 15 periods of 104 samples and one of 105 make 1665 samples, and 1665 / 16 = 104.0625.
    QList<int> sixteen(15, 104);
    sixteen << 105;
    QTest::newRow("104.0625 us") << sixteen << 0 << u"104,063 µs"_s << u"9,61 kHz"_s;
    // 147 × 2 + 13 × 3 = 333 samples over 160 periods, times 50 µs, is 104.0625 µs again, so this
    // row must show the same texts as the one before.
    QList<int> atFifty(147, 2);
    atFifty += QList<int>(13, 3);
    QTest::newRow("104.0625 us at 50 us") << atFifty << 5 << u"104,063 µs"_s << u"9,61 kHz"_s;
    QTest::newRow("11.1375 ms") << QList<int>{222, 223, 223, 223} << 5 << u"11,138 ms"_s << u"89,787 Hz"_s;
    // 73 periods of 2 samples and 7 of 3 make 167 samples, and 167 / 80 = 2.0875. A double can't
    // hold that value exactly, so it could fall on either side of the tie.
    QList<int> short2(80, 2);
    for (int i = 0; i < 7; ++i)
        short2[i] = 3;
    QTest::newRow("2.0875 us") << short2 << 0 << u"2,088 µs"_s << u"479,042 kHz"_s;
    // Here the frequency is the tie, not the average: 61 periods in 128 samples of 5 µs, 640 µs in
    // all, give 95312.5 Hz.
    QList<int> atFive(55, 2);
    atFive += QList<int>(6, 3);
    QTest::newRow("95.3125 kHz at 5 us") << atFive << 2 << u"10,492 µs"_s << u"95,313 kHz"_s;
    QTest::newRow("7.8125 kHz") << QList<int>{128} << 0 << u"128 µs"_s << u"7,813 kHz"_s;
}

void MeasureTextTest::tiesRoundTheSameWay()
{
    QFETCH(QList<int>, periods);
    QFETCH(int, rateIndex);
    QFETCH(QString, average);
    QFETCH(QString, frequency);
    capture::SampleArray samples{};
    // The low samples before 10 make the first mark a rising edge; at sample 0 there would be no
    // earlier level to rise from.
    int edge = 10;
    // Periods must be 2 samples or longer: with 1, neighbouring marks would merge into one high
    // level and lose the edge between them.
    for (const int period : periods) {
        samples[std::size_t(edge)] = 1; // one high sample opens each period
        edge += period;
    }
    // A last mark closes the final period, since n periods need n + 1 rising edges. In the first
    // row it lies on 10 + 1665 = 1675.
    samples[std::size_t(edge)] = 1;
    QVERIFY(edge < 2000);
    const measure::MeasurementTable table = measure::BuildRangeTable(samples, {0, 1999}, rateIndex, -256);
    QCOMPARE(table.Rows[0][4], average);
    QCOMPARE(table.Rows[0][6], frequency);
}

// An empty optional gives a dash, not a zero; a filled one gives the same text as the plain
// fraction.
void MeasureTextTest::missingValues()
{
    QCOMPARE(measure::FrequencyText(std::optional<Fraction>()), u"—"_s);
    QCOMPARE(measure::PercentText(std::optional<Fraction>()), u"—"_s);
    QCOMPARE(measure::FrequencyText(std::optional<Fraction>(Fraction{125, 4})), u"31,25 Hz"_s);
}

// Markers may come in either order and are clamped before they are compared: 2000 and 2300 both
// become 1999, count as the same sample and so select the whole capture.
void MeasureTextTest::rangeBetweenMarkers_data()
{
    QTest::addColumn<int>("marker1Sample");
    QTest::addColumn<int>("marker2Sample");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("start values") << 5 << 10 << 5 << 10;
    QTest::newRow("marker 2 before marker 1") << 10 << 5 << 5 << 10;
    QTest::newRow("whole last view") << 1552 << 1999 << 1552 << 1999;
    QTest::newRow("same sample: whole capture") << 710 << 710 << 0 << 1999;
    QTest::newRow("neighbouring samples") << 5 << 6 << 5 << 6;
    QTest::newRow("beyond the capture: clamped") << -3 << 2100 << 0 << 1999;
    QTest::newRow("both beyond its end: one sample, whole capture") << 2000 << 2300 << 0 << 1999;
}

void MeasureTextTest::rangeBetweenMarkers()
{
    QFETCH(int, marker1Sample);
    QFETCH(int, marker2Sample);
    QFETCH(int, first);
    QFETCH(int, last);
    const measure::SampleRange range = measure::RangeBetweenMarkers(marker1Sample, marker2Sample);
    QCOMPARE(range.First, first);
    QCOMPARE(range.Last, last);
}

// Times are (sample - trigger) × micros: with the trigger on 256, sample 244 gives -12 µs and 644
// gives 388 µs. A trigger outside 0 to 1999 can't be the zero point, so times then count from
// sample 0 and the wording changes.
void MeasureTextTest::rangeHead_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("triggerPos");
    QTest::addColumn<int>("micros");
    QTest::addColumn<QString>("head");
    QTest::newRow("around the trigger") << 244 << 644 << 256 << 1 << u"von \u221212 µs bis 388 µs nach Trigger"_s;
    QTest::newRow("on the trigger") << 256 << 300 << 256 << 1 << u"von 0 µs bis 44 µs nach Trigger"_s;
    QTest::newRow("16 ms, whole capture")
        << 0 << 1999 << 256 << 16000 << u"von \u22124,096 s bis 27,888 s nach Trigger"_s;
    QTest::newRow("trigger on the last sample")
        << 0 << 1999 << 1999 << 2 << u"von \u22123,998 ms bis 0 µs nach Trigger"_s;
    QTest::newRow("no trigger: from the capture's start")
        << 100 << 200 << -256 << 5 << u"von 500 µs bis 1 ms nach Aufnahmebeginn"_s;
    QTest::newRow("trigger beyond the capture")
        << 0 << 1999 << 65280 << 1 << u"von 0 µs bis 1,999 ms nach Aufnahmebeginn"_s;
}

void MeasureTextTest::rangeHead()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, triggerPos);
    QFETCH(int, micros);
    QFETCH(QString, head);
    QCOMPARE(measure::RangeHeadText({first, last}, triggerPos, micros), head);
}

void MeasureTextTest::rowWithoutEdges()
{
    capture::SampleArray samples{};
    samples[1000] = 0x01; // one high sample on CH 0: one pulse, no period
    // Equal markers select the whole capture, and rate index 9 means 1 ms per sample. Trigger
    // position 0 is a valid trigger on the first sample, hence "nach Trigger" in the head.
    const measure::MeasurementTable table = measure::BuildRangeTable(samples, measure::RangeBetweenMarkers(5, 5), 9, 0);
    QCOMPARE(table.Head, u"von 0 µs bis 1,999 s nach Trigger"_s);
    QCOMPARE(table.Columns.size(), table.Rows[0].size());
    const QString d = u"—"_s;
    // The high pulse has a known width, but without a second rising edge there is no period,
    // frequency or duty. The low stretches on both sides touch the capture's ends, so their widths
    // stay dashes as well.
    QCOMPARE(table.Rows[0],
             QStringList({u"CH 0"_s, u"1"_s, u"1"_s, d, d, d, d, u"1 ms"_s, u"1 ms"_s, u"1 ms"_s, d, d, d, d}));
    QCOMPARE(table.Rows[7], QStringList({u"CH 7"_s, u"0"_s, u"0"_s, d, d, d, d, d, d, d, d, d, d, d}));
}

QTEST_MAIN(MeasureTextTest)
#include "test_measuretext.moc"
