// SPDX-License-Identifier: GPL-3.0-or-later
// The session writer: the rate's text, the metadata text, and the archive's three entries
// as libzip reads them back.
#include "interchange/SigrokSession.h"
#include "tests/interchange/ZipEntries.h"

#include <QTest>

namespace {

// Checks the session writer from its parts to the whole: first the rate text, then the metadata
// that contains it, then the archive that contains both. The archive test reads the written bytes
// back through ZipEntries and compares name, order and content of the entries. Counter supplies
// samples whose position can be told from their values.
capture::SampleArray Counter()
{
    capture::SampleArray samples{};
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return samples;
}

} // namespace

class SigrokSessionTest : public QObject {
    Q_OBJECT

private slots:
    void rateText_data();
    void rateText();
    void metadata();
    void archive_data();
    void archive();
};

void SigrokSessionTest::rateText_data()
{
    QTest::addColumn<qint64>("hertz");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 MHz") << qint64(1000000) << QStringLiteral("1 MHz");
    QTest::newRow("500 kHz") << qint64(500000) << QStringLiteral("500 kHz");
    QTest::newRow("2 kHz") << qint64(2000) << QStringLiteral("2 kHz");
    QTest::newRow("1 kHz") << qint64(1000) << QStringLiteral("1 kHz");
    QTest::newRow("250 Hz") << qint64(250) << QStringLiteral("250 Hz");
    QTest::newRow("125 Hz") << qint64(125) << QStringLiteral("125 Hz");
    // A larger unit is used only when it divides the rate evenly: 1.5 MHz is written as 1500 kHz,
    // and 1001 Hz in the next row stays in Hz.
    QTest::newRow("1500 kHz") << qint64(1500000) << QStringLiteral("1500 kHz");
    QTest::newRow("1001 Hz") << qint64(1001) << QStringLiteral("1001 Hz");
}

void SigrokSessionTest::rateText()
{
    QFETCH(qint64, hertz);
    QTEST(interchange::SessionRateText(hertz), "text");
}

void SigrokSessionTest::metadata()
{
    // Rate index 5 is 50 µs, which makes 20 kHz. Probes count from 1 and channels from 0, so
    // probe1 is CH0. The trigger has no key of its own and is kept in the comment line.
    QCOMPARE(interchange::SessionMetadata(5, -3), QByteArray("# Trigger -3, Abtastrate 50 µs\n"
                                                             "[global]\n"
                                                             "sigrok version=0.5.2\n"
                                                             "\n"
                                                             "[device 1]\n"
                                                             "capturefile=logic-1\n"
                                                             "total probes=8\n"
                                                             "samplerate=20 kHz\n"
                                                             "total analog=0\n"
                                                             "probe1=CH0\n"
                                                             "probe2=CH1\n"
                                                             "probe3=CH2\n"
                                                             "probe4=CH3\n"
                                                             "probe5=CH4\n"
                                                             "probe6=CH5\n"
                                                             "probe7=CH6\n"
                                                             "probe8=CH7\n"
                                                             "unitsize=1\n"));
    // 16 ms would be 62.5 Hz; the doubled rate of 125 Hz is correct only together with the doubled
    // samples that the archive test expects.
    QVERIFY(interchange::SessionMetadata(13, 0).contains("\nsamplerate=125 Hz\n"));
}

void SigrokSessionTest::archive_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("repeat");
    QTest::newRow("1 us") << 0 << 1;
    QTest::newRow("16 ms, every sample twice") << 13 << 2;
}

void SigrokSessionTest::archive()
{
    QFETCH(int, rateIndex);
    QFETCH(int, repeat);
    const capture::SampleArray samples = Counter();
    QByteArray logic;
    // The copies of a sample stand next to each other, as in a a b b, and not as a second run of
    // the whole capture.
    for (const std::uint8_t sample : samples)
        for (int copy = 0; copy < repeat; ++copy)
            logic.append(static_cast<char>(sample));

    const QList<testsupport::ZipEntry> entries =
        testsupport::ZipEntries(interchange::WriteSigrokSession(samples, 25, rateIndex));
    // Checked first, because the lines below index the list.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].name, QByteArray("version"));
    QCOMPARE(entries[0].content, QByteArray("2"));
    QCOMPARE(entries[1].name, QByteArray("metadata"));
    // The writer takes the trigger before the rate, SessionMetadata the rate before the trigger;
    // both are plain integers, so a mix-up would still compile.
    QCOMPARE(entries[1].content, interchange::SessionMetadata(rateIndex, 25));
    QCOMPARE(entries[2].name, QByteArray("logic-1-1"));
    QCOMPARE(entries[2].content.size(), 2000 * repeat);
    QCOMPARE(entries[2].content, logic);
}

QTEST_APPLESS_MAIN(SigrokSessionTest)
#include "test_sigroksession.moc"
