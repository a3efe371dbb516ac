// SPDX-License-Identifier: GPL-3.0-or-later
// The rate list: texts, time per sample, which selection a stored or sent index gives, the rate in
// whole hertz and the unit times are counted in.
#include "capture/SampleRates.h"

#include <QTest>

// Checks the functions of the rate list against one table, a row for each index of interest.
// rate_data names its columns after what is expected, and rate puts the same index through every
// function, comparing each result with its column. Rows beyond the list and below zero pin down
// the fallback: no text, selection -1 and the timing of 1 µs. listTexts then makes sure that the
// whole list agrees with the lookup of single texts.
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
    QTest::addColumn<qint64>("hertz");
    // How many clock ticks one sample lasts: repeat / hertz is the time per sample in seconds.
    QTest::addColumn<int>("repeat");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("unitsPerSample");
    const QString us = QStringLiteral("µs");
    const QString ms = QStringLiteral("ms");
    QTest::newRow("first") << 0 << QStringLiteral("1 µs") << 1 << 0 << qint64(1000000) << 1 << us << 1;
    QTest::newRow("5 µs") << 2 << QStringLiteral("5 µs") << 5 << 2 << qint64(200000) << 1 << us << 5;
    QTest::newRow("50 µs") << 5 << QStringLiteral("50 µs") << 50 << 5 << qint64(20000) << 1 << us << 50;
    QTest::newRow("500 µs") << 8 << QStringLiteral("500 µs") << 500 << 8 << qint64(2000) << 1 << us << 500;
    // From 1000 µs on, times are counted in milliseconds; 500 µs is still counted in microseconds.
    QTest::newRow("1 ms") << 9 << QStringLiteral("1 ms") << 1000 << 9 << qint64(1000) << 1 << ms << 1;
    QTest::newRow("4 ms") << 11 << QStringLiteral("4 ms") << 4000 << 11 << qint64(250) << 1 << ms << 4;
    QTest::newRow("8 ms") << 12 << QStringLiteral("8 ms") << 8000 << 12 << qint64(125) << 1 << ms << 8;
    // 62.5 is not a whole number, so the clock runs at 125 Hz and each sample takes two ticks: 2 /
    // 125 s = 16 ms.
    QTest::newRow("16 ms, 62.5 Hz") << 13 << QStringLiteral("16 ms") << 16000 << 13 << qint64(125) << 2 << ms << 16;
    // A real entry with a selection of its own, but timed like the first one.
    QTest::newRow("Test") << 14 << QStringLiteral("Test") << 1 << 14 << qint64(1000000) << 1 << us << 1;
    QTest::newRow("one beyond") << 15 << QString() << 1 << -1 << qint64(1000000) << 1 << us << 1;
    // 255 is what index -1 becomes when stored in one byte, so it has to lead back to no
    // selection.
    QTest::newRow("stored as none") << 255 << QString() << 1 << -1 << qint64(1000000) << 1 << us << 1;
    QTest::newRow("no selection") << -1 << QString() << 1 << -1 << qint64(1000000) << 1 << us << 1;
}

void SampleRatesTest::rate()
{
    QFETCH(int, index);
    QTEST(capture::SampleRateText(index), "text");
    QTEST(capture::MicrosPerSample(index), "micros");
    QTEST(capture::RateSelection(index), "selection");
    const capture::WholeHertzClock clock = capture::WholeHertzClockFor(index);
    // The cast makes the type match the column, as QTEST fetches the expected value with the type
    // of its first argument.
    QTEST(qint64(clock.hertz), "hertz");
    QTEST(clock.repeat, "repeat");
    const capture::SampleTimeUnit unit = capture::SampleTimeUnitFor(index);
    QTEST(unit.name, "unit");
    QTEST(unit.unitsPerSample, "unitsPerSample");
}

void SampleRatesTest::listTexts()
{
    const QStringList texts = capture::SampleRateTexts();
    // Indexes 0 to 14, ending with "Test".
    QCOMPARE(texts.size(), 15);
    for (int index = 0; index < texts.size(); ++index)
        QCOMPARE(texts.at(index), capture::SampleRateText(index));
}

QTEST_APPLESS_MAIN(SampleRatesTest)
#include "test_samplerates.moc"
