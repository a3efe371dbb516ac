// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV writer: comments, header and rows for a small capture, and the time column per rate.
#include "interchange/CsvExport.h"

#include <QTest>

class CsvExportTest : public QObject {
    Q_OBJECT

private slots:
    void smallCapture();
    void timeColumn_data();
    void timeColumn();
};

void CsvExportTest::smallCapture()
{
    capture::SampleArray samples{};
    samples.fill(0x80);
    // CH0 is the lowest bit and comes first in a row, so 0x01 reads 1,0,0,0,0,0,0,0 and 0xFE is
    // its exact opposite.
    samples[1] = 0x01;
    samples[2] = 0xFE;
    samples[1999] = 0x5A;
    const QByteArrayList lines = interchange::WriteCsv(samples, -256, 4).split('\n');

    QCOMPARE(lines.size(), 4 + 2000 + 1); // the text ends with a line end
    QCOMPARE(lines.mid(0, 7), (QByteArrayList{"; Quelvarin V1.19", "; Abtastrate 20 \xC2\xB5s", "; Trigger -256",
                                              "time (\xC2\xB5s),CH0,CH1,CH2,CH3,CH4,CH5,CH6,CH7", "0,0,0,0,0,0,0,0,1",
                                              "20,1,0,0,0,0,0,0,0", "40,0,1,1,1,1,1,1,1"}));
    QCOMPARE(lines[5 + 998], QByteArray("19980,0,0,0,0,0,0,0,1"));
    // 0x5A is 01011010 in binary, and read from the lowest bit up it gives the levels
    // 0,1,0,1,1,0,1,0.
    QCOMPARE(lines[4 + 1999], QByteArray("39980,0,1,0,1,1,0,1,0"));
    QCOMPARE(lines.last(), QByteArray());
}

void CsvExportTest::timeColumn_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("rate");
    QTest::addColumn<QByteArray>("lastTime"); // of sample 1999
    const QByteArray micro = "time (\xC2\xB5s)";
    QTest::newRow("1 us") << 0 << micro << QByteArray("1 \xC2\xB5s") << QByteArray("1999");
    QTest::newRow("500 us") << 8 << micro << QByteArray("500 \xC2\xB5s") << QByteArray("999500");
    QTest::newRow("1 ms") << 9 << QByteArray("time (ms)") << QByteArray("1 ms") << QByteArray("1999");
    // 1999 times 16 is 31984; from 1 ms on the column counts in ms.
    QTest::newRow("16 ms") << 13 << QByteArray("time (ms)") << QByteArray("16 ms") << QByteArray("31984");
    // This index and -1 have no step of their own, so the time simply counts samples under the µs
    // header.
    QTest::newRow("Test") << 14 << micro << QByteArray("Test") << QByteArray("1999");
    QTest::newRow("no selection") << -1 << micro << QByteArray("keine") << QByteArray("1999");
}

void CsvExportTest::timeColumn()
{
    QFETCH(int, rateIndex);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, rate);
    QFETCH(QByteArray, lastTime);
    const QByteArrayList lines = interchange::WriteCsv(capture::SampleArray{}, 7, rateIndex).split('\n');
    QCOMPARE(lines[1], "; Abtastrate " + rate);
    QVERIFY2(lines[3].startsWith(header + ",CH0,"), lines[3].constData());
    QCOMPARE(lines[4], QByteArray("0,0,0,0,0,0,0,0,0"));
    QCOMPARE(lines[4 + 1999], lastTime + ",0,0,0,0,0,0,0,0");
}

QTEST_APPLESS_MAIN(CsvExportTest)
#include "test_csvexport.moc"
