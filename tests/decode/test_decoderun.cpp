// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding runs over captures of the simulated device, checked against sigrok-cli on our VCD
// export of the same capture, at every rate.
#include "decode/DecodeRun.h"
#include "decode/DecoderCatalog.h"
#include "decode/Library.h"
#include "sim/Answer.h"
#include "tests/decode/DemoStacks.h"
#include "tests/decode/Reference.h"

#include <QTest>

using namespace testdecode;

// Decodes simulated captures in this process and holds the results against two measures: the data
// the simulator is known to send, and sigrok-cli decoding the same samples. The catalog is checked
// first, then UART, SPI and I2C at 1 us, then the positions at other rates. CompareWithReference
// does the comparison for the three protocols, while the 16 ms case does its own because its
// positions need rounding. Without sigrok-cli the comparisons are skipped, after the checks
// against the simulator's data have run. initTestCase must have started the library before any
// stack is run or looked up.
class DecodeRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void catalogDescribesDecoders();
    void uartGivesTheTextAtReferencePositions();
    void spiGivesTheBurstsAtReferencePositions();
    void i2cGivesAddressDataAndAcknowledges();
    void positionsAtEveryRate_data();
    void positionsAtEveryRate();
    void halfPositionsWiden();

private:
    // The checks inside return from this function only, not from the slot that calls it, so
    // callers make it their last step.
    static void CompareWithReference(const decode::DecodeResult& result, const QString& classId,
                                     const capture::SampleArray& samples, const QString& decoder,
                                     const QString& annotations);
};

// The library runs in this process, started and ended once, as the decoder process does it.
void DecodeRunTest::initTestCase()
{
    const auto failure = decode::StartLibrary();
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
}

void DecodeRunTest::cleanupTestCase()
{
    QVERIFY(!decode::EndLibrary());
}

void DecodeRunTest::catalogDescribesDecoders()
{
    const decode::DecoderInfo* uart = decode::FindDecoder(QStringLiteral("uart"));
    QVERIFY(uart);
    QVERIFY(!uart->longName.isEmpty());
    // Both rx and tx are optional in the catalog, as a UART stack may use either one.
    QVERIFY(uart->channels.empty());
    QCOMPARE(uart->optionalChannels.size(), 2u);
    QCOMPARE(uart->optionalChannels[0].id, QStringLiteral("rx"));
    const auto baud = std::find_if(uart->options.begin(), uart->options.end(),
                                   [](const decode::OptionInfo& o) { return o.id == QLatin1String("baudrate"); });
    QVERIFY(baud != uart->options.end());
    // The default carries the type of the option, here a 64-bit integer.
    QCOMPARE(baud->defaultValue.typeId(), int(QMetaType::LongLong));
    QVERIFY(uart->annotationClasses.contains(QStringLiteral("rx-data")));
    QVERIFY(uart->RowCount() > 1);
    QCOMPARE(uart->inputs, QStringList{QStringLiteral("logic")});

    const decode::DecoderInfo* i2c = decode::FindDecoder(QStringLiteral("i2c"));
    QVERIFY(i2c);
    QCOMPARE(i2c->channels.size(), 2u);
    QCOMPARE(i2c->channels[0].id, QStringLiteral("scl"));
    QCOMPARE(i2c->channels[1].id, QStringLiteral("sda"));

    const decode::DecoderInfo* spi = decode::FindDecoder(QStringLiteral("spi"));
    const decode::DecoderInfo* flash = decode::FindDecoder(QStringLiteral("spiflash"));
    QVERIFY(spi && flash);
    // The lower decoder comes first: spiflash can read what spi puts out, but not what uart does.
    QVERIFY(decode::CanStack(*spi, *flash));
    QVERIFY(!decode::CanStack(*uart, *flash));
    QVERIFY(!decode::FindDecoder(QStringLiteral("nix")));
    QVERIFY(decode::InstalledDecoders().size() > 100);
}

void DecodeRunTest::CompareWithReference(const decode::DecodeResult& result, const QString& classId,
                                         const capture::SampleArray& samples, const QString& decoder,
                                         const QString& annotations)
{
    if (testdecode::ReferenceProgram().isEmpty())
        QSKIP("sigrok-cli is not installed");
    // The rate is fixed, so the samples and the result handed in must both be for 1 us.
    auto reference = testdecode::ReferenceDecode(samples, Rate1us, decoder, annotations);
    QVERIFY(reference);
    // A copy of the annotations of one class, which can be sorted without touching the result.
    auto ours = OfClass(result, classId);
    // Neither side promises an order, so both are sorted by start, then end, then text. The text
    // settles annotations that cover the same range.
    const auto order = [](const auto& a, const auto& b) {
        return std::tie(a.start, a.end, a.text) < std::tie(b.start, b.end, b.text);
    };
    std::sort(reference->begin(), reference->end(), order);
    std::sort(ours.begin(), ours.end(), order);
    // Has to come before the loop, which uses the same index for both lists.
    QCOMPARE(ours.size(), reference->size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        QCOMPARE(ours[i].start, (*reference)[i].start);
        QCOMPARE(ours[i].end, (*reference)[i].end);
        QCOMPARE(ours[i].text, (*reference)[i].text);
    }
}

void DecodeRunTest::uartGivesTheTextAtReferencePositions()
{
    const auto samples = Capture(sim::Pattern::Demo);
    const decode::DecodeResult result = decode::RunDecoders({Uart()}, samples, Rate1us);
    QVERIFY(result.errors.empty());
    // The sentence is turned into a string with its explicit length, so no terminating zero is
    // needed.
    QCOMPARE(Joined(OfClass(result, QStringLiteral("rx-data"))),
             QString::fromLatin1(sim::UartSentence.data(), qsizetype(sim::UartSentence.size())));
    // Channel, baud rate and format must match what Uart() sets, or the two decoders would read
    // different things.
    CompareWithReference(result, QStringLiteral("rx-data"), samples,
                         QStringLiteral("uart:rx=CH0:baudrate=100000:format=ascii"), QStringLiteral("uart=rx-data"));
}

void DecodeRunTest::spiGivesTheBurstsAtReferencePositions()
{
    const auto samples = Capture(sim::Pattern::Demo);
    const decode::DecodeResult result = decode::RunDecoders({Spi()}, samples, Rate1us);
    QVERIFY(result.errors.empty());
    QStringList expected;
    // Burst n starts at n * SpiRepeat + SpiLead, and those that start within the capture are
    // counted. Two bytes are expected from each, so the last one counted must also end within the
    // capture.
    for (int burst = 0; burst * sim::demo::SpiRepeat + sim::demo::SpiLead < capture::SampleCount; ++burst)
        for (int index = 0; index < 2; ++index)
            expected << QStringLiteral("%1").arg(sim::SpiBurstByte(burst, index), 2, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(Joined(OfClass(result, QStringLiteral("mosi-data")), u" "), expected.join(u' '));
    CompareWithReference(result, QStringLiteral("mosi-data"), samples, QStringLiteral("spi:clk=CH3:mosi=CH4:cs=CH5"),
                         QStringLiteral("spi=mosi-data"));
}

void DecodeRunTest::i2cGivesAddressDataAndAcknowledges()
{
    const auto samples = Capture(sim::Pattern::I2c);
    const decode::DecodeResult result = decode::RunDecoders({I2c()}, samples, Rate1us);
    QVERIFY(result.errors.empty());

    // Two capital digits with a leading zero, as the decoder prints them: 10 gives "0A".
    const auto hex = [](std::uint8_t value) {
        return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    };
    const QString address = hex(sim::i2c::Address);
    // One write and one read of two bytes each. In the read the master acknowledges the first byte
    // and answers the last with NACK to end the transfer, as I2C requires.
    const QStringList expected{"Start",
                               "Address write: " + address,
                               "Write",
                               "ACK",
                               "Data write: " + hex(sim::i2c::WriteData[0]),
                               "ACK",
                               "Data write: " + hex(sim::i2c::WriteData[1]),
                               "ACK",
                               "Stop",
                               "Start",
                               "Address read: " + address,
                               "Read",
                               "ACK",
                               "Data read: " + hex(sim::i2c::ReadData[0]),
                               "ACK",
                               "Data read: " + hex(sim::i2c::ReadData[1]),
                               "NACK",
                               "Stop"};
    // The single bits would bury the transaction, so they are left out. Every other class stays,
    // in the order the decoder gave it, which makes this a check of the sequence too.
    QStringList transactions;
    for (const decode::Annotation& a : result.annotations)
        if (decode::FindDecoder(a.decoder)->annotationClasses.value(a.annotationClass) != QLatin1String("bit"))
            transactions << a.texts.value(0);
    QCOMPARE(transactions, expected);

    // Stands after the check against the simulator's data, so that one has run even when the slot
    // is reported as skipped.
    if (testdecode::ReferenceProgram().isEmpty())
        QSKIP("sigrok-cli is not installed");
    // One reference run for each class, since the helper compares a single class at a time.
    for (const char* classId : {"address-write", "data-read", "nack"})
        CompareWithReference(result, QLatin1String(classId), samples, QStringLiteral("i2c:scl=CH0:sda=CH1"),
                             QStringLiteral("i2c=") + QLatin1String(classId));
}

void DecodeRunTest::positionsAtEveryRate_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("baud"); // the demo's UART runs at a tenth of the sample rate
    // 1 ms is 1000 samples a second, a tenth of which is 100 baud.
    QTest::newRow("1 ms") << 9 << 100;
    // 8 ms is 125 samples a second and would need 12.5 baud, which isn't a whole number. 0 leaves
    // the UART part out, and the same goes for 16 ms.
    QTest::newRow("8 ms") << 12 << 0;
    QTest::newRow("16 ms") << Rate16ms << 0;
    QTest::newRow("Test") << 14 << 100000;
}

// The same samples at another rate give the same sample positions as at 1 us.

void DecodeRunTest::positionsAtEveryRate()
{
    QFETCH(int, rateIndex);
    QFETCH(int, baud);
    // Both captures are taken at 1 us; only the rate handed to the decoders changes, so the sample
    // positions have to stay the same.
    const auto demo = Capture(sim::Pattern::Demo);
    const auto i2c = Capture(sim::Pattern::I2c);
    const auto positions = [](const decode::DecodeResult& result) {
        std::vector<std::pair<std::int64_t, std::int64_t>> found;
        for (const decode::Annotation& a : result.annotations)
            found.emplace_back(a.start, a.end);
        return found;
    };
    const decode::DecodeResult spi = decode::RunDecoders({Spi()}, demo, rateIndex);
    // Two empty lists would compare as equal, so there must be something to compare.
    QVERIFY(!spi.annotations.empty());
    QCOMPARE(positions(spi), positions(decode::RunDecoders({Spi()}, demo, Rate1us)));
    QCOMPARE(positions(decode::RunDecoders({I2c()}, i2c, rateIndex)),
             positions(decode::RunDecoders({I2c()}, i2c, Rate1us)));
    if (baud > 0) {
        // Only the baud rate is given and the format is left at its default, so the texts may
        // differ from those of Uart(). The comparison below looks at positions alone.
        const decode::DecodeResult uart =
            decode::RunDecoders({Uart({{QStringLiteral("baudrate"), baud}})}, demo, rateIndex);
        QVERIFY(uart.errors.empty());
        QCOMPARE(positions(uart), positions(decode::RunDecoders({Uart()}, demo, Rate1us)));
    }
}

// At "16 ms" the library sees 125 Hz; a position between two capture samples takes the earlier
// one for a start and the later one for an end, against sigrok-cli reading our VCD at 125 Hz.
void DecodeRunTest::halfPositionsWiden()
{
    if (testdecode::ReferenceProgram().isEmpty())
        QSKIP("sigrok-cli is not installed");
    const auto demo = Capture(sim::Pattern::Demo, Rate16ms);
    const QString decoder = QStringLiteral("uart:rx=CH0:baudrate=5:format=ascii");
    // With a downsample of 8 sigrok-cli reads at 125 Hz, so one capture sample of 16 ms is two of
    // its samples. At 5 baud a bit is 125 / 5 = 25 of them, or 12.5 capture samples.
    const auto reference = testdecode::ReferenceDecode(demo, Rate16ms, decoder, QStringLiteral("uart=rx-data"), 8);
    QVERIFY(reference && !reference->empty());
    // Bits of 25 library samples: starts and ends between two capture samples.
    QVERIFY(std::any_of(reference->begin(), reference->end(), [](const auto& a) { return a.start % 2; }));
    // An odd position lies between two capture samples. Without odd ones among both starts and
    // ends, the rounding below would never be put to the test.
    QVERIFY(std::any_of(reference->begin(), reference->end(), [](const auto& a) { return a.end % 2; }));
    std::vector<testdecode::ReferenceAnnotation> expected;
    // Starts round down and ends round up: 25 becomes 12 as a start and 13 as an end, so the range
    // still covers all of the original one.
    for (const auto& a : *reference)
        expected.push_back({a.start / 2, (a.end + 1) / 2, a.text});
    const decode::DecodeResult ours = decode::RunDecoders(
        {Uart({{QStringLiteral("baudrate"), 5}, {QStringLiteral("format"), QStringLiteral("ascii")}})}, demo, Rate16ms);
    // Compared without sorting, so the order has to agree as well as the ranges and texts.
    QCOMPARE(OfClass(ours, QStringLiteral("rx-data")), expected);
}

QTEST_GUILESS_MAIN(DecodeRunTest)
#include "test_decoderun.moc"
