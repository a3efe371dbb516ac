// SPDX-License-Identifier: GPL-3.0-or-later
// The lines decoding reports: the window's German as made, and the command line's English of each,
// with the arguments carried over; text that is no such line stays as it is.
#include "decode/DecodeTexts.h"

#include <QTest>

using decode::Said;

// Checks the table of message codes in both directions: a row names a code, its arguments and the
// two texts expected. Say must build the German from code and arguments, and InEnglish gets that
// finished German text alone, so it has to recognise the line and recover the arguments from its
// wording. A separate test hands InEnglish texts that match no line completely. The declaration
// here lets Said be a column type in the test table.
Q_DECLARE_METATYPE(decode::Said)

class DecodeTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with bothLanguages by the _data suffix and runs it first; renaming one
    // without the other leaves the test without its rows.
    void bothLanguages_data();
    void bothLanguages();
    void otherTextStays();
};

void DecodeTextsTest::bothLanguages_data()
{
    QTest::addColumn<Said>("what");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("english");
    // Streams the cells in the order of the addColumn calls above, which must stay the same in
    // both places. The texts are decoded as UTF-8 because the German contains umlauts and ß.
    const auto row = [](const char* name, Said what, QStringList arguments, const char* german, const char* english) {
        QTest::newRow(name) << what << arguments << QString::fromUtf8(german) << QString::fromUtf8(english);
    };
    row("channel", Said::MissingChannel, {"scl"}, "Kanal fehlt: scl", "missing channel: scl");
    // The alternatives travel as one argument holding the German joining word, so InEnglish must
    // also turn "oder" inside the argument into "or".
    row("one of two channels", Said::MissingChannel, {QStringLiteral("rx") + decode::OneOfJoin() + "tx"},
        "Kanal fehlt: rx oder tx", "missing channel: rx or tx");
    row("option", Said::UnknownOption, {"tempo"}, "Unbekannte Option: tempo", "unknown option: tempo");
    row("value", Said::InvalidValue, {"baudrate", "schnell"}, "Ungültiger Wert für baudrate: schnell",
        "invalid value for baudrate: schnell");
    // The value contains the same colon and space that separate it from the option's name, and
    // must still come through whole.
    row("value with a colon", Said::InvalidValue, {"format", "a: b"}, "Ungültiger Wert für format: a: b",
        "invalid value for format: a: b");
    // Here the argument opens the line, so there is no fixed beginning to recognise it by.
    row("not positive", Said::NotPositive, {"baudrate"}, "baudrate muss größer als 0 sein",
        "baudrate must be greater than 0");
    row("word size", Said::WordSizeRange, {"wordsize", "64"}, "wordsize muss zwischen 1 und 64 liegen",
        "wordsize must lie between 1 and 64");
    row("decoder", Said::DecoderMissing, {"nix"}, "Dekoder fehlt: nix", "decoder not installed: nix");
    row("stacked alone", Said::NeedsDecoderBelow, {}, "Braucht einen Dekoder darunter", "needs a decoder below it");
    row("stacking", Said::DoesNotStack, {"uart"}, "Passt nicht auf uart", "cannot be stacked on uart");
    row("raised", Said::DecoderError, {"Either MISO or MOSI"}, "Dekoderfehler: Either MISO or MOSI",
        "decoder error: Either MISO or MOSI");
    // Without a message the line also loses its colon, hence a code of its own.
    row("raised, no message", Said::DecoderErrorBare, {}, "Dekoderfehler", "decoder error");
    row("process not starting", Said::ProcessNotStarting, {}, "Dekoderprozess startet nicht",
        "the decoder process does not start");
    row("process ended", Said::ProcessEndedAtStart, {}, "Dekoderprozess beendet sich beim Start",
        "the decoder process ended while starting");
    row("process answer", Said::ProcessAnsweredWrongly, {}, "Dekoderprozess antwortet falsch",
        "the decoder process answered wrongly");
    row("program missing", Said::ProgramMissing, {"/x/quelvarin-decoder"}, "/x/quelvarin-decoder fehlt",
        "/x/quelvarin-decoder is missing");
    row("program not starting", Said::ProgramNotStarting, {"/x/quelvarin-decoder"},
        "/x/quelvarin-decoder startet nicht", "/x/quelvarin-decoder does not start");
    row("no connection", Said::NoConnection, {}, "keine Verbindung zum Dekoderprozess",
        "no connection to the decoder process");
    row("none installed", Said::NoneInstalled, {}, "keine Dekoder installiert", "no decoders installed");
    // The reason inside is one of these lines too.
    row("unavailable", Said::Unavailable, {decode::Say(Said::ProgramMissing, {"/x/quelvarin-decoder"})},
        "Dekoder nicht verfügbar: /x/quelvarin-decoder fehlt", "decoders unavailable: /x/quelvarin-decoder is missing");
}

void DecodeTextsTest::bothLanguages()
{
    QFETCH(Said, what);
    QFETCH(QStringList, arguments);
    QFETCH(QString, german);
    QFETCH(QString, english);
    // QCOMPARE leaves the function on a mismatch, so the English is compared only once the German
    // is right.
    QCOMPARE(decode::Say(what, arguments), german);
    QCOMPARE(decode::InEnglish(german), english);
}

void DecodeTextsTest::otherTextStays()
{
    // The last two texts begin like known lines but stop at the colon with no argument after it,
    // so a matching beginning alone must not be enough to translate.
    for (const QString& text : {QStringLiteral("srd_init: generic error"), QString(), QStringLiteral("Kanal fehlt:"),
                                QStringLiteral("Dekoderfehler:")})
        QCOMPARE(decode::InEnglish(text), text);
}

QTEST_APPLESS_MAIN(DecodeTextsTest)
#include "test_decodetexts.moc"
