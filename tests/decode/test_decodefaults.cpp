// SPDX-License-Identifier: GPL-3.0-or-later
// What a decoding run reports instead of crashing: missing channels, wrong options, a decoder's
// exception, stacks that do not fit; stacking that does; a cancelled run.
#include "decode/DecodeRun.h"
#include "decode/DecoderCatalog.h"
#include "decode/Library.h"
#include "tests/decode/DemoStacks.h"

#include <QTest>

#include <algorithm>

using namespace testdecode;

// Gives RunDecoders stacks it can't run, or can run only in part, and checks the error lines and
// annotations that come back. The fault rows share one slot, which puts each faulty stack in front
// of a sound SPI stack to show that one failure doesn't end the run. Stacking and cancelling have
// slots of their own. The library has to be started before the first run, which initTestCase does,
// and the metatype lets a stack travel as a column of the test data.
Q_DECLARE_METATYPE(decode::DecoderStack)

class DecodeFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void faultsShowAsOneLine_data();
    void faultsShowAsOneLine();
    void stackedDecoderReadsTheOneBelow();
    void cancelledRunStopsEarly();
};

// The library runs in this process, started and ended once, as the decoder process does it.
void DecodeFaultsTest::initTestCase()
{
    // An empty optional means success; otherwise it holds the message shown when the test fails.
    const auto failure = decode::StartLibrary();
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
}

void DecodeFaultsTest::cleanupTestCase()
{
    QVERIFY(!decode::EndLibrary());
}

void DecodeFaultsTest::faultsShowAsOneLine_data()
{
    // The rows reach the check at different points: some stacks are refused for their channels,
    // options or order, while the last one fails inside the decoder itself.
    QTest::addColumn<decode::DecoderStack>("stack");
    QTest::addColumn<QString>("message"); // the error line starts with it
    QTest::newRow("uart without channel")
        << Single(QStringLiteral("uart"), {}) << QStringLiteral("Kanal fehlt: rx oder tx");
    QTest::newRow("i2c without sda") << Single(QStringLiteral("i2c"), {{QStringLiteral("scl"), 0}})
                                     << QStringLiteral("Kanal fehlt: sda");
    QTest::newRow("unknown decoder") << Single(QStringLiteral("nix"), {}) << QStringLiteral("Dekoder fehlt: nix");
    // Options given here replace the defaults of Uart() as a whole, so this stack has no format
    // set and the next one no baud rate.
    QTest::newRow("number as text") << Uart({{QStringLiteral("baudrate"), QStringLiteral("schnell")}})
                                    << QStringLiteral("Ungültiger Wert für baudrate: schnell");
    QTest::newRow("value not offered") << Uart({{QStringLiteral("format"), QStringLiteral("morse")}})
                                       << QStringLiteral("Ungültiger Wert für format: morse");
    QTest::newRow("unknown option") << Uart({{QStringLiteral("tempo"), 3}})
                                    << QStringLiteral("Unbekannte Option: tempo");
    QTest::newRow("rate zero") << Uart({{QStringLiteral("baudrate"), 0}})
                               << QStringLiteral("baudrate muss größer als 0 sein");
    // A number given as text is read as a number first, so "-9600" fails for its range, unlike
    // "schnell", which fails for its form.
    QTest::newRow("rate below zero as text") << Uart({{QStringLiteral("baudrate"), QStringLiteral("-9600")}})
                                             << QStringLiteral("baudrate muss größer als 0 sein");
    QTest::newRow("word past 64 bits") << Single(QStringLiteral("spi"),
                                                 {{QStringLiteral("clk"), 3}, {QStringLiteral("mosi"), 4}},
                                                 {{QStringLiteral("wordsize"), QStringLiteral("2000000000")}})
                                       << QStringLiteral("wordsize muss zwischen 1 und 64 liegen");
    QTest::newRow("stacked decoder alone")
        << Single(QStringLiteral("spiflash"), {}) << QStringLiteral("Braucht einen Dekoder darunter");
    // The decoder's own message stays, its Python class does not.
    QTest::newRow("decoder raises") << Single(QStringLiteral("spi"), {{QStringLiteral("clk"), 3}})
                                    << QStringLiteral("Dekoderfehler: Either MISO or MOSI");
}

void DecodeFaultsTest::faultsShowAsOneLine()
{
    QFETCH(decode::DecoderStack, stack);
    QFETCH(QString, message);
    // The faulty stack first: the one after it still runs.
    const decode::DecodeResult result = decode::RunDecoders({stack, Spi()}, Capture(sim::Pattern::Demo), Rate1us);
    // Exactly one error also shows that the SPI stack behind the faulty one reported none.
    QCOMPARE(result.errors.size(), 1u);
    QCOMPARE(result.errors[0].stack, 0);
    QCOMPARE(result.errors[0].layer, 0);
    // Only the beginning is compared, so a message may go on with further detail.
    QVERIFY2(result.errors[0].text.startsWith(message), qPrintable(result.errors[0].text));
    QVERIFY(!result.errors[0].text.contains(u'\n'));
    // A faulty stack must leave nothing behind, not even annotations from before its error.
    QVERIFY(std::none_of(result.annotations.begin(), result.annotations.end(),
                         [](const decode::Annotation& a) { return a.stack == 0; }));
    // All eight bytes have to come from the SPI stack, as the faulty one left no annotations.
    QCOMPARE(OfClass(result, QStringLiteral("mosi-data")).size(), 8u);
}

void DecodeFaultsTest::stackedDecoderReadsTheOneBelow()
{
    decode::DecoderStack stack = Spi();
    // The upper layer has no channels: it reads what the spi layer below puts out.
    stack.layers.push_back({QStringLiteral("spiflash"), {}, {}});
    const decode::DecodeResult result = decode::RunDecoders({stack}, Capture(sim::Pattern::Demo), Rate1us);
    QVERIFY(result.errors.empty());
    // Layer 1 alone proves the stacking, since spi annotations would be there without it.
    QVERIFY(std::any_of(result.annotations.begin(), result.annotations.end(), [](const decode::Annotation& a) {
        return a.layer == 1 && a.decoder == QLatin1String("spiflash");
    }));

    decode::DecoderStack mismatched = Uart();
    mismatched.layers.push_back({QStringLiteral("spiflash"), {}, {}});
    const decode::DecodeResult refused = decode::RunDecoders({mismatched}, Capture(sim::Pattern::Demo), Rate1us);
    QCOMPARE(refused.errors.size(), 1u);
    // The error names the layer that doesn't fit, not the uart below it, which is fine by itself.
    QCOMPARE(refused.errors[0].layer, 1);
    QCOMPARE(refused.errors[0].text, QStringLiteral("Passt nicht auf uart"));
}

void DecodeFaultsTest::cancelledRunStopsEarly()
{
    // Set before the run begins, so the outcome doesn't depend on how fast the decoders are.
    const std::atomic<bool> cancel{true};
    const decode::DecodeResult result =
        decode::RunDecoders({Uart(), Spi()}, Capture(sim::Pattern::Demo), Rate1us, &cancel);
    QVERIFY(result.cancelled);
    QVERIFY(result.annotations.empty());
}

QTEST_GUILESS_MAIN(DecodeFaultsTest)
#include "test_decodefaults.moc"
