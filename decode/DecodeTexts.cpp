// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode/DecodeTexts.h"

#include <QRegularExpression>

#include <array>

namespace decode {

namespace {

// Keeps each report line in German and English side by side and translates finished lines back.
// Say picks the line by its Said value and fills in the arguments. InEnglish goes the other way:
// it turns the German forms into patterns, recovers the arguments from the line that fits and
// fills them into the English form. The table's order matters twice, as the index for Said and as
// the order of the search.
struct Line {
    Said what;
    const char* german;
    const char* english;
};

constexpr std::array Lines{
    Line{Said::MissingChannel, "Kanal fehlt: %1", "missing channel: %1"},
    Line{Said::UnknownOption, "Unbekannte Option: %1", "unknown option: %1"},
    Line{Said::InvalidValue, "Ungültiger Wert für %1: %2", "invalid value for %1: %2"},
    Line{Said::NotPositive, "%1 muss größer als 0 sein", "%1 must be greater than 0"},
    Line{Said::WordSizeRange, "%1 muss zwischen 1 und %2 liegen", "%1 must lie between 1 and %2"},
    Line{Said::DecoderMissing, "Dekoder fehlt: %1", "decoder not installed: %1"},
    Line{Said::NeedsDecoderBelow, "Braucht einen Dekoder darunter", "needs a decoder below it"},
    Line{Said::DoesNotStack, "Passt nicht auf %1", "cannot be stacked on %1"},
    Line{Said::DecoderError, "Dekoderfehler: %1", "decoder error: %1"},
    Line{Said::DecoderErrorBare, "Dekoderfehler", "decoder error"},
    Line{Said::Unavailable, "Dekoder nicht verfügbar: %1", "decoders unavailable: %1"},
    Line{Said::ProcessNotStarting, "Dekoderprozess startet nicht", "the decoder process does not start"},
    Line{Said::ProcessEndedAtStart, "Dekoderprozess beendet sich beim Start",
         "the decoder process ended while starting"},
    Line{Said::ProcessAnsweredWrongly, "Dekoderprozess antwortet falsch", "the decoder process answered wrongly"},
    Line{Said::ProgramMissing, "%1 fehlt", "%1 is missing"},
    Line{Said::ProgramNotStarting, "%1 startet nicht", "%1 does not start"},
    Line{Said::NoConnection, "keine Verbindung zum Dekoderprozess", "no connection to the decoder process"},
    Line{Said::NoneInstalled, "keine Dekoder installiert", "no decoders installed"},
};

// Each line at its own place, so that a line added to Said without its texts does not compile.
constexpr bool InOrder()
{
    // LineOf uses the Said value as index, so a swapped pair would report the wrong text.
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i].what != Said(i))
            return false;
    return Lines.size() == std::size_t(Said::Count);
}
static_assert(InOrder());

const Line& LineOf(Said what)
{
    // Said::Count has no line and must not be passed.
    return Lines[std::size_t(what)];
}

QString Filled(const char* form, const QStringList& arguments)
{
    QString text = QString::fromUtf8(form);
    // Placeholders count from 1: InvalidValue with "baud" and "abc" gives "Ungültiger Wert für
    // baud: abc".
    for (int i = 0; i < arguments.size(); ++i)
        text.replace(QStringLiteral("%%1").arg(i + 1), arguments[i]);
    return text;
}

// The German form as a pattern that gives back its arguments.
QRegularExpression PatternOf(const char* german)
{
    QStringList pieces;
    // The text between placeholders is escaped and (.*) put in each gap. An empty piece after a
    // final %1 is kept, or that argument would get no group. Groups count from left to right, so a
    // German form has to name %1 before %2.
    for (const QString& piece : QString::fromUtf8(german).split(QRegularExpression(QStringLiteral("%\\d"))))
        pieces << QRegularExpression::escape(piece);
    // Anchored at both ends, so only a whole line fits; arguments may contain line breaks.
    return QRegularExpression(QStringLiteral("\\A%1\\z").arg(pieces.join(QStringLiteral("(.*)"))),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

QString Say(Said what, const QStringList& arguments)
{
    return Filled(LineOf(what).german, arguments);
}

QString OneOfJoin()
{
    // Say's callers and InEnglish share this text; it has to be the same on both sides to be found
    // again.
    return QStringLiteral(" oder ");
}

QString InEnglish(const QString& line)
{
    // In the table's order: "Dekoderprozess startet nicht" is found before "%1 startet nicht".
    for (const Line& form : Lines) {
        const QRegularExpressionMatch match = PatternOf(form.german).match(line);
        if (!match.hasMatch())
            continue;
        // The first entry is the whole match, not an argument.
        QStringList arguments = match.capturedTexts().mid(1);
        // The reason is itself a line from this table: "Dekoder nicht verfügbar: Dekoderprozess
        // startet nicht" becomes "decoders unavailable: the decoder process does not start". The
        // argument is shorter than the line, so the recursion ends.
        if (form.what == Said::Unavailable && !arguments.isEmpty())
            arguments[0] = InEnglish(arguments[0]);
        if (form.what == Said::MissingChannel && !arguments.isEmpty())
            arguments[0].replace(OneOfJoin(), QStringLiteral(" or "));
        return Filled(form.english, arguments);
    }
    return line;
}

} // namespace decode
