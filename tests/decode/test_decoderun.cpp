// Decoding runs over captures of the simulated device, checked against sigrok-cli on our VCD
// export of the same capture, and the errors a run reports instead of crashing.
#include "decode/DecodeRun.h"
#include "decode/DecoderCatalog.h"
#include "decode/Library.h"
#include "decode/SampleClock.h"
#include "sim/Answer.h"
#include "sim/Patterns.h"
#include "tests/decode/Reference.h"

#include <QTest>

Q_DECLARE_METATYPE(decode::DecoderStack)

namespace {

constexpr int Rate1us = 0;
constexpr int Rate16ms = 13;

capture::SampleArray Capture(sim::Pattern pattern, int rateIndex = Rate1us)
{
    return sim::TriggeredCapture(sim::SourceFor(pattern, std::uint8_t(rateIndex)), sim::TriggerSearchSamples, 0)
        .Samples;
}

decode::DecoderStack Single(const QString& id, std::map<QString, int> channels,
                            std::map<QString, QVariant> options = {})
{
    return {{{id, std::move(channels), std::move(options)}}};
}

decode::DecoderStack Uart(std::map<QString, QVariant> options = {{QStringLiteral("baudrate"), 100000},
                                                                 {QStringLiteral("format"), QStringLiteral("ascii")}})
{
    return Single(QStringLiteral("uart"), {{QStringLiteral("rx"), 0}}, std::move(options));
}

decode::DecoderStack Spi()
{
    return Single(QStringLiteral("spi"),
                  {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}, {QStringLiteral("cs"), 5}},
                  {{QStringLiteral("cs_polarity"), QStringLiteral("active-low")}});
}

decode::DecoderStack I2c()
{
    return Single(QStringLiteral("i2c"),
                  {{QStringLiteral("scl"), sim::i2c::SclChannel}, {QStringLiteral("sda"), sim::i2c::SdaChannel}});
}

// The annotations of one class, as sigrok-cli prints them: range and first text.
std::vector<testdecode::ReferenceAnnotation> OfClass(const decode::DecodeResult& result, const QString& classId)
{
    std::vector<testdecode::ReferenceAnnotation> found;
    for (const decode::Annotation& a : result.annotations) {
        const decode::DecoderInfo* info = decode::FindDecoder(a.decoder);
        if (info && info->annotationClasses.value(a.annotationClass) == classId)
            found.push_back({a.start, a.end, a.texts.value(0)});
    }
    return found;
}

QString Joined(const std::vector<testdecode::ReferenceAnnotation>& annotations, QStringView separator = {})
{
    QStringList texts;
    for (const auto& a : annotations)
        texts << a.text;
    return texts.join(separator);
}

} // namespace

class DecodeRunTest : public QObject {
    Q_OBJECT

private slots:
    void catalogDescribesDecoders();
    void uartGivesTheTextAtReferencePositions();
    void spiGivesTheBurstsAtReferencePositions();
    void i2cGivesAddressDataAndAcknowledges();
    void sampleClock_data();
    void sampleClock();
    void positionsAtEveryRate_data();
    void positionsAtEveryRate();
    void faultsShowAsOneLine_data();
    void faultsShowAsOneLine();
    void stackedDecoderReadsTheOneBelow();
    void cancelledRunStopsEarly();

private:
    static void CompareWithReference(const decode::DecodeResult& result, const QString& classId,
                                     const capture::SampleArray& samples, const QString& decoder,
                                     const QString& annotations);
};

void DecodeRunTest::catalogDescribesDecoders()
{
    const decode::DecoderInfo* uart = decode::FindDecoder(QStringLiteral("uart"));
    QVERIFY(uart);
    QVERIFY(!uart->longName.isEmpty());
    QVERIFY(uart->channels.empty());
    QCOMPARE(uart->optionalChannels.size(), 2u);
    QCOMPARE(uart->optionalChannels[0].id, QStringLiteral("rx"));
    const auto baud = std::find_if(uart->options.begin(), uart->options.end(),
                                   [](const decode::OptionInfo& o) { return o.id == QLatin1String("baudrate"); });
    QVERIFY(baud != uart->options.end());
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
    auto reference = testdecode::ReferenceDecode(samples, Rate1us, decoder, annotations);
    QVERIFY(reference);
    auto ours = OfClass(result, classId);
    const auto order = [](const auto& a, const auto& b) {
        return std::tie(a.start, a.end, a.text) < std::tie(b.start, b.end, b.text);
    };
    std::sort(reference->begin(), reference->end(), order);
    std::sort(ours.begin(), ours.end(), order);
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
    QCOMPARE(Joined(OfClass(result, QStringLiteral("rx-data"))),
             QString::fromLatin1(sim::UartSentence.data(), qsizetype(sim::UartSentence.size())));
    CompareWithReference(result, QStringLiteral("rx-data"), samples,
                         QStringLiteral("uart:rx=CH0:baudrate=100000:format=ascii"), QStringLiteral("uart=rx-data"));
}

void DecodeRunTest::spiGivesTheBurstsAtReferencePositions()
{
    const auto samples = Capture(sim::Pattern::Demo);
    const decode::DecodeResult result = decode::RunDecoders({Spi()}, samples, Rate1us);
    QVERIFY(result.errors.empty());
    QStringList expected;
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

    const auto hex = [](std::uint8_t value) {
        return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    };
    const QString address = hex(sim::i2c::Address);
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
    QStringList transactions;
    for (const decode::Annotation& a : result.annotations)
        if (decode::FindDecoder(a.decoder)->annotationClasses.value(a.annotationClass) != QLatin1String("bit"))
            transactions << a.texts.value(0);
    QCOMPARE(transactions, expected);

    if (testdecode::ReferenceProgram().isEmpty())
        QSKIP("sigrok-cli is not installed");
    for (const char* classId : {"address-write", "data-read", "nack"})
        CompareWithReference(result, QLatin1String(classId), samples, QStringLiteral("i2c:scl=CH0:sda=CH1"),
                             QStringLiteral("i2c=") + QLatin1String(classId));
}

void DecodeRunTest::sampleClock_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<quint64>("hertz");
    QTest::addColumn<int>("repeat");
    QTest::newRow("1 us") << 0 << quint64(1000000) << 1;
    QTest::newRow("50 us") << 5 << quint64(20000) << 1;
    QTest::newRow("1 ms") << 9 << quint64(1000) << 1;
    QTest::newRow("8 ms") << 12 << quint64(125) << 1;
    QTest::newRow("16 ms") << 13 << quint64(125) << 2;
    QTest::newRow("Test") << 14 << quint64(1000000) << 1;
    QTest::newRow("none") << -1 << quint64(1000000) << 1;
}

void DecodeRunTest::sampleClock()
{
    QFETCH(int, rateIndex);
    const decode::SampleClock clock = decode::SampleClockFor(rateIndex);
    QTEST(quint64(clock.hertz), "hertz");
    QTEST(clock.repeat, "repeat");
}

void DecodeRunTest::positionsAtEveryRate_data()
{
    QTest::addColumn<int>("rateIndex");
    QTest::addColumn<int>("baud"); // the demo's UART runs at a tenth of the sample rate
    QTest::newRow("1 ms") << 9 << 100;
    QTest::newRow("8 ms") << 12 << 0;
    QTest::newRow("16 ms") << Rate16ms << 0;
    QTest::newRow("Test") << 14 << 100000;
}

// The same samples at another rate give the same sample positions as at 1 us.
void DecodeRunTest::positionsAtEveryRate()
{
    QFETCH(int, rateIndex);
    QFETCH(int, baud);
    const auto demo = Capture(sim::Pattern::Demo);
    const auto i2c = Capture(sim::Pattern::I2c);
    const auto positions = [](const decode::DecodeResult& result) {
        std::vector<std::pair<std::int64_t, std::int64_t>> found;
        for (const decode::Annotation& a : result.annotations)
            found.emplace_back(a.start, a.end);
        return found;
    };
    const decode::DecodeResult spi = decode::RunDecoders({Spi()}, demo, rateIndex);
    QVERIFY(!spi.annotations.empty());
    QCOMPARE(positions(spi), positions(decode::RunDecoders({Spi()}, demo, Rate1us)));
    QCOMPARE(positions(decode::RunDecoders({I2c()}, i2c, rateIndex)),
             positions(decode::RunDecoders({I2c()}, i2c, Rate1us)));
    if (baud > 0) {
        const decode::DecodeResult uart =
            decode::RunDecoders({Uart({{QStringLiteral("baudrate"), baud}})}, demo, rateIndex);
        QVERIFY(uart.errors.empty());
        QCOMPARE(positions(uart), positions(decode::RunDecoders({Uart()}, demo, Rate1us)));
    }
}

void DecodeRunTest::faultsShowAsOneLine_data()
{
    QTest::addColumn<decode::DecoderStack>("stack");
    QTest::addColumn<QString>("message"); // the error line starts with it
    QTest::newRow("uart without channel")
        << Single(QStringLiteral("uart"), {}) << QStringLiteral("Kanal fehlt: rx oder tx");
    QTest::newRow("i2c without sda") << Single(QStringLiteral("i2c"), {{QStringLiteral("scl"), 0}})
                                     << QStringLiteral("Kanal fehlt: sda");
    QTest::newRow("unknown decoder") << Single(QStringLiteral("nix"), {}) << QStringLiteral("Dekoder fehlt: nix");
    QTest::newRow("number as text") << Uart({{QStringLiteral("baudrate"), QStringLiteral("schnell")}})
                                    << QStringLiteral("Ungültiger Wert für baudrate: schnell");
    QTest::newRow("value not offered") << Uart({{QStringLiteral("format"), QStringLiteral("morse")}})
                                       << QStringLiteral("Ungültiger Wert für format: morse");
    QTest::newRow("unknown option") << Uart({{QStringLiteral("tempo"), 3}})
                                    << QStringLiteral("Unbekannte Option: tempo");
    QTest::newRow("decoder raises") << Uart({{QStringLiteral("baudrate"), 0}}) << QStringLiteral("ZeroDivisionError");
}

void DecodeRunTest::faultsShowAsOneLine()
{
    QFETCH(decode::DecoderStack, stack);
    QFETCH(QString, message);
    // The faulty stack first: the one after it still runs.
    const decode::DecodeResult result = decode::RunDecoders({stack, Spi()}, Capture(sim::Pattern::Demo), Rate1us);
    QCOMPARE(result.errors.size(), 1u);
    QCOMPARE(result.errors[0].stack, 0);
    QCOMPARE(result.errors[0].layer, 0);
    QVERIFY2(result.errors[0].text.startsWith(message), qPrintable(result.errors[0].text));
    QVERIFY(!result.errors[0].text.contains(u'\n'));
    QVERIFY(std::none_of(result.annotations.begin(), result.annotations.end(),
                         [](const decode::Annotation& a) { return a.stack == 0; }));
    QCOMPARE(OfClass(result, QStringLiteral("mosi-data")).size(), 8u);
}

void DecodeRunTest::stackedDecoderReadsTheOneBelow()
{
    decode::DecoderStack stack = Spi();
    stack.layers.push_back({QStringLiteral("spiflash"), {}, {}});
    const decode::DecodeResult result = decode::RunDecoders({stack}, Capture(sim::Pattern::Demo), Rate1us);
    QVERIFY(result.errors.empty());
    QVERIFY(std::any_of(result.annotations.begin(), result.annotations.end(), [](const decode::Annotation& a) {
        return a.layer == 1 && a.decoder == QLatin1String("spiflash");
    }));

    decode::DecoderStack mismatched = Uart();
    mismatched.layers.push_back({QStringLiteral("spiflash"), {}, {}});
    const decode::DecodeResult refused = decode::RunDecoders({mismatched}, Capture(sim::Pattern::Demo), Rate1us);
    QCOMPARE(refused.errors.size(), 1u);
    QCOMPARE(refused.errors[0].layer, 1);
    QCOMPARE(refused.errors[0].text, QStringLiteral("Passt nicht auf uart"));
}

void DecodeRunTest::cancelledRunStopsEarly()
{
    const std::atomic<bool> cancel{true};
    const decode::DecodeResult result =
        decode::RunDecoders({Uart(), Spi()}, Capture(sim::Pattern::Demo), Rate1us, &cancel);
    QVERIFY(result.cancelled);
    QVERIFY(result.annotations.empty());
}

QTEST_GUILESS_MAIN(DecodeRunTest)
#include "test_decoderun.moc"
