// SPDX-License-Identifier: GPL-3.0-or-later
// The session writer: the rate in whole hertz, the metadata text, and the archive's three entries
// as libzip reads them back.
#include "interchange/SigrokSession.h"
#include "tests/interchange/ZipEntries.h"

#include <QTest>

namespace {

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
    void rate_data();
    void rate();
    void metadata();
    void archive_data();
    void archive();
};

void SigrokSessionTest::rate_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("repeat");
    const char* const texts[] = {"1 MHz", "500 kHz", "200 kHz", "100 kHz", "50 kHz", "20 kHz", "10 kHz", "5 kHz",
                                 "2 kHz", "1 kHz",   "500 Hz",  "250 Hz",  "125 Hz", "125 Hz", "1 MHz"};
    for (int index = 0; index < 15; ++index)
        QTest::addRow("rate %d", index) << index << QString::fromLatin1(texts[index]) << (index == 13 ? 2 : 1);
    QTest::newRow("no selection") << -1 << QStringLiteral("1 MHz") << 1;
}

void SigrokSessionTest::rate()
{
    QFETCH(int, rateIndex);
    QFETCH(QString, text);
    QFETCH(int, repeat);
    const interchange::SessionRate rate = interchange::SessionRateFor(rateIndex);
    QCOMPARE(interchange::SessionRateText(rate.hertz), text);
    QCOMPARE(rate.repeat, repeat);
}

void SigrokSessionTest::metadata()
{
    QCOMPARE(interchange::SessionMetadata(5), QByteArray("[global]\n"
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
    for (const std::uint8_t sample : samples)
        for (int copy = 0; copy < repeat; ++copy)
            logic.append(static_cast<char>(sample));

    const QList<testsupport::ZipEntry> entries =
        testsupport::ZipEntries(interchange::WriteSigrokSession(samples, rateIndex));
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].name, QByteArray("version"));
    QCOMPARE(entries[0].content, QByteArray("2"));
    QCOMPARE(entries[1].name, QByteArray("metadata"));
    QCOMPARE(entries[1].content, interchange::SessionMetadata(rateIndex));
    QCOMPARE(entries[2].name, QByteArray("logic-1-1"));
    QCOMPARE(entries[2].content.size(), 2000 * repeat);
    QCOMPARE(entries[2].content, logic);
}

QTEST_APPLESS_MAIN(SigrokSessionTest)
#include "test_sigroksession.moc"
