// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement range from the markers, and the texts of times, frequencies and the head line.
#include "measure/MeasureRange.h"
#include "measure/MeasurementTable.h"
#include "measure/TimeText.h"

#include <QTest>

using namespace Qt::StringLiterals;

class MeasureTextTest : public QObject {
    Q_OBJECT

private slots:
    void timeText_data();
    void timeText();
    void frequencyText_data();
    void frequencyText();
    void percentText();
    void missingValues();
    void rangeBetweenMarkers_data();
    void rangeBetweenMarkers();
    void rangeHead_data();
    void rangeHead();
    void rowWithoutEdges();
};

void MeasureTextTest::timeText_data()
{
    QTest::addColumn<double>("micros");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole µs") << 10.0 << u"10 µs"_s;
    QTest::newRow("decimal comma") << 12.5 << u"12,5 µs"_s;
    QTest::newRow("three decimals at most") << 100.0 / 3 << u"33,333 µs"_s;
    QTest::newRow("below 1000 µs") << 999.0 << u"999 µs"_s;
    QTest::newRow("1000 µs is 1 ms") << 1000.0 << u"1 ms"_s;
    QTest::newRow("ms keep every µs") << 1999.0 << u"1,999 ms"_s;
    QTest::newRow("rounding up into the next unit") << 999.9996 << u"1 ms"_s;
    QTest::newRow("seconds") << 31984000.0 << u"31,984 s"_s;
    QTest::newRow("zero") << 0.0 << u"0 µs"_s;
    QTest::newRow("negative") << -12.0 << u"\u221212 µs"_s;
    QTest::newRow("negative seconds") << -4096000.0 << u"\u22124,096 s"_s;
    QTest::newRow("a tiny negative is zero") << -0.0001 << u"0 µs"_s;
}

void MeasureTextTest::timeText()
{
    QFETCH(double, micros);
    QFETCH(QString, text);
    QCOMPARE(measure::TimeText(micros), text);
}

void MeasureTextTest::frequencyText_data()
{
    QTest::addColumn<double>("hertz");
    QTest::addColumn<QString>("text");
    QTest::newRow("clock at 1 µs") << 100000.0 << u"100 kHz"_s;
    QTest::newRow("below 1 Hz") << 1e6 / 31984000 << u"0,031 Hz"_s;
    QTest::newRow("Hz with decimals") << 31.25 << u"31,25 Hz"_s;
    QTest::newRow("kHz with decimals") << 1e6 / 3 << u"333,333 kHz"_s;
    QTest::newRow("MHz") << 1.5e6 << u"1,5 MHz"_s;
}

void MeasureTextTest::frequencyText()
{
    QFETCH(double, hertz);
    QFETCH(QString, text);
    QCOMPARE(measure::FrequencyText(hertz), text);
}

void MeasureTextTest::percentText()
{
    QCOMPARE(measure::PercentText(50.0), u"50 %"_s);
    QCOMPARE(measure::PercentText(100.0 / 3), u"33,3 %"_s);
    QCOMPARE(measure::PercentText(37.5), u"37,5 %"_s);
    QCOMPARE(measure::PercentText(99.96), u"100 %"_s);
}

void MeasureTextTest::missingValues()
{
    QCOMPARE(measure::FrequencyText(std::optional<double>()), u"—"_s);
    QCOMPARE(measure::PercentText(std::optional<double>()), u"—"_s);
    QCOMPARE(measure::FrequencyText(std::optional<double>(31.25)), u"31,25 Hz"_s);
}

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
    const measure::MeasurementTable table = measure::BuildRangeTable(samples, measure::RangeBetweenMarkers(5, 5), 9, 0);
    QCOMPARE(table.Head, u"von 0 µs bis 1,999 s nach Trigger"_s);
    QCOMPARE(table.Columns.size(), table.Rows[0].size());
    const QString d = u"—"_s;
    QCOMPARE(table.Rows[0],
             QStringList({u"CH 0"_s, u"1"_s, u"1"_s, d, d, d, d, u"1 ms"_s, u"1 ms"_s, u"1 ms"_s, d, d, d, d}));
    QCOMPARE(table.Rows[7], QStringList({u"CH 7"_s, u"0"_s, u"0"_s, d, d, d, d, d, d, d, d, d, d, d}));
}

QTEST_MAIN(MeasureTextTest)
#include "test_measuretext.moc"
