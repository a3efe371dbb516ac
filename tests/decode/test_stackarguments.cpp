// SPDX-License-Identifier: GPL-3.0-or-later
// Stacks written as one -P argument: the text, and that the parser reads it back as the same stack.
#include "decode/StackArguments.h"

#include <QTest>

#include <algorithm>

namespace {

// Writes decoder stacks with StackArgument, compares the text, then has StacksFromArguments parse
// it and compares the result with the stack it began from. The parser looks decoders up through
// this function, which searches a small catalog built by hand and returns null for an unknown id.
// Its pointers stay valid between calls because the catalog is static and const. Values containing
// a separator are tested for writing alone, since they do not survive the round trip.
const decode::DecoderInfo* Find(const QString& id)
{
    static const std::vector<decode::DecoderInfo> catalog = [] {
        decode::DecoderInfo uart;
        uart.id = QStringLiteral("uart");
        uart.optionalChannels = {{QStringLiteral("rx"), {}, {}}, {QStringLiteral("tx"), {}, {}}};
        // The defaults cover an integer, a double and a text, the kinds of value the rows below
        // write.
        uart.options = {{QStringLiteral("baudrate"), {}, qint64(115200), {}},
                        {QStringLiteral("stop_bits"), {}, 1.0, {0.0, 0.5, 1.0, 1.5}},
                        {QStringLiteral("format"), {}, QStringLiteral("hex"), {}}};
        uart.inputs = {QStringLiteral("logic")};
        uart.outputs = {QStringLiteral("uart")};
        decode::DecoderInfo spi;
        spi.id = QStringLiteral("spi");
        spi.channels = {{QStringLiteral("clk"), {}, {}}};
        spi.optionalChannels = {{QStringLiteral("mosi"), {}, {}}, {QStringLiteral("cs"), {}, {}}};
        spi.inputs = {QStringLiteral("logic")};
        spi.outputs = {QStringLiteral("spi")};
        decode::DecoderInfo flash;
        flash.id = QStringLiteral("spiflash");
        flash.options = {{QStringLiteral("chip"), {}, QStringLiteral("any"), {}}};
        // Matches the output of spi above, which is what lets the "stacked" row put this decoder
        // on top of it.
        flash.inputs = {QStringLiteral("spi")};
        return std::vector<decode::DecoderInfo>{uart, spi, flash};
    }();
    const auto found = std::find_if(catalog.begin(), catalog.end(), [&](const auto& d) { return d.id == id; });
    return found == catalog.end() ? nullptr : &*found;
}

// The maps sort by key, so the order in which a row lists its channels and options has no effect
// on the text expected.
decode::DecoderSetup Layer(const char* id, std::map<QString, int> channels, std::map<QString, QVariant> options)
{
    return {QString::fromLatin1(id), std::move(channels), std::move(options)};
}

} // namespace

Q_DECLARE_METATYPE(decode::DecoderStack)

class StackArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    void writtenAndReadBack_data();
    void writtenAndReadBack();
    void valueTheSyntaxCannotHoldIsLeftOut();
};

void StackArgumentsTest::writtenAndReadBack_data()
{
    QTest::addColumn<decode::DecoderStack>("stack");
    QTest::addColumn<QString>("text");
    QTest::newRow("uart") << decode::DecoderStack{{Layer("uart", {{"rx", 0}}, {{"baudrate", qint64(100000)}})}}
                          << "uart:rx=CH0:baudrate=100000";
    QTest::newRow("no options") << decode::DecoderStack{{Layer("uart", {{"tx", 7}}, {})}} << "uart:tx=CH7";
    // A negative number means the channel is not connected: tx=-1 leaves no trace in the text.
    QTest::newRow("channel set to none") << decode::DecoderStack{{Layer("uart", {{"rx", 2}, {"tx", -1}}, {})}}
                                         << "uart:rx=CH2";
    // Given as stop_bits, format, baudrate, but written alphabetically.
    QTest::newRow("numbers and text") << decode::DecoderStack{{Layer("uart", {{"rx", 0}},
                                                                     {{"stop_bits", 1.5},
                                                                      {"format", QStringLiteral("ascii")},
                                                                      {"baudrate", qint64(9600)}})}}
                                      << "uart:rx=CH0:baudrate=9600:format=ascii:stop_bits=1.5";
    // A double without a fraction is written without a decimal point, 1.0 as "1".
    QTest::newRow("whole double") << decode::DecoderStack{{Layer("uart", {{"rx", 1}}, {{"stop_bits", 1.0}})}}
                                  << "uart:rx=CH1:stop_bits=1";
    // A comma separates the layers, bottom one first, and within a layer the channels come before
    // the options.
    QTest::newRow("stacked") << decode::DecoderStack{{Layer("spi", {{"clk", 3}, {"mosi", 4}, {"cs", 5}}, {}),
                                                      Layer("spiflash", {}, {{"chip", QStringLiteral("any")}})}}
                             << "spi:clk=CH3:cs=CH5:mosi=CH4,spiflash:chip=any";
}

void StackArgumentsTest::writtenAndReadBack()
{
    QFETCH(decode::DecoderStack, stack);
    QFETCH(QString, text);
    QCOMPARE(decode::StackArgument(stack), text);
    const auto read = decode::StacksFromArguments({text}, Find);
    // The result holds either a fault text or the configuration. QFAIL returns from the test, so
    // std::get below is reached only with a configuration.
    if (const auto* fault = std::get_if<QString>(&read))
        QFAIL(qPrintable(*fault));
    decode::DecoderStack expected = stack;
    // Unconnected channels were not written and cannot come back, so they are removed from the
    // expectation: {rx 2, tx -1} becomes {rx 2}.
    for (decode::DecoderSetup& layer : expected.layers)
        std::erase_if(layer.channels, [](const auto& channel) { return channel.second < 0; });
    QCOMPARE(std::get<decode::DecodeConfig>(read), decode::DecodeConfig{expected});
}

void StackArgumentsTest::valueTheSyntaxCannotHoldIsLeftOut()
{
    // The colon separates fields and the comma separates layers, so "a:b" and "x,y" would be split
    // if written.
    const decode::DecoderStack stack{
        {Layer("uart", {{"rx", 0}}, {{"format", QStringLiteral("a:b")}, {"baudrate", qint64(300)}}),
         Layer("spiflash", {}, {{"chip", QStringLiteral("x,y")}})}};
    // Just the unwritable option is dropped: baudrate stays, and spiflash keeps its place by its
    // id even with nothing left to set.
    QCOMPARE(decode::StackArgument(stack), QStringLiteral("uart:rx=CH0:baudrate=300,spiflash"));
}

QTEST_MAIN(StackArgumentsTest)
#include "test_stackarguments.moc"
