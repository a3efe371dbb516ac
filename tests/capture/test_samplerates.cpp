// SPDX-License-Identifier: GPL-3.0-or-later
// The rate list: texts, time per sample, and which selection a stored or sent index gives.
#include "capture/SampleRates.h"

#include <QTest>

class SampleRatesTest : public QObject {
    Q_OBJECT

private slots:
    void rate_data();
    void rate();
    void listTexts();
};

void SampleRatesTest::rate_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("micros");
    QTest::addColumn<int>("selection");
    QTest::newRow("first") << 0 << QStringLiteral("1 µs") << 1 << 0;
    QTest::newRow("500 µs") << 8 << QStringLiteral("500 µs") << 500 << 8;
    QTest::newRow("1 ms") << 9 << QStringLiteral("1 ms") << 1000 << 9;
    QTest::newRow("last rate") << 13 << QStringLiteral("16 ms") << 16000 << 13;
    QTest::newRow("Test") << 14 << QStringLiteral("Test") << 1 << 14;
    QTest::newRow("one beyond") << 15 << QString() << 1 << -1;
    QTest::newRow("stored as none") << 255 << QString() << 1 << -1;
    QTest::newRow("no selection") << -1 << QString() << 1 << -1;
}

void SampleRatesTest::rate()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, micros);
    QFETCH(int, selection);
    QCOMPARE(capture::SampleRateText(index), text);
    QCOMPARE(capture::MicrosPerSample(index), micros);
    QCOMPARE(capture::RateSelection(index), selection);
}

void SampleRatesTest::listTexts()
{
    const QStringList texts = capture::SampleRateTexts();
    QCOMPARE(texts.size(), 15);
    for (int index = 0; index < texts.size(); ++index)
        QCOMPARE(texts.at(index), capture::SampleRateText(index));
}

QTEST_APPLESS_MAIN(SampleRatesTest)
#include "test_samplerates.moc"
