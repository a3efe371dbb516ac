// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/KeyList.h"

namespace window {
namespace {

// Gives the heading that KeyListHtml sets above a place's table. The switch has no default, so a
// compiler that warns about unhandled enumerators points here when KeyPlace gains a value.
QString PlaceTitle(KeyPlace place)
{
    switch (place) {
    case KeyPlace::MainWindow: return QStringLiteral("Hauptfenster");
    case KeyPlace::DecoderWindow: return QStringLiteral("Protokolldekoder");
    case KeyPlace::ScrollBar: return QStringLiteral("Rollbalken (wenn er den Fokus hat)");
    case KeyPlace::MaskField: return QStringLiteral("Triggermaske");
    }
    // Reached only by a value outside the named enumerators; the empty string keeps the function
    // from running off its end without a return.
    return {};
}

// Lines of one place appear in the F1 box in the order they have here; the places themselves are
// ordered by KeyListHtml. The keys and their German text are written side by side and neither is
// derived from the other, so a changed shortcut needs both edited.
std::vector<KeyLine> MakeKeyLines()
{
    using P = KeyPlace;
    // Makes a sequence of a single chord. A line with two keys, such as F3 and Umschalt+F3,
    // therefore holds two separate sequences, not one whose chords are pressed in turn.
    const auto key = [](QKeyCombination combination) { return QKeySequence(combination); };
    // The same chord may stand under two places, as Strg+S does for the main window and the
    // decoder window. Sequences built from a standard key (Find, Save, Delete) take their chord
    // from the platform, while the text beside them is fixed.
    return {
        {P::MainWindow, {key(Qt::ALT | Qt::Key_S)}, QStringLiteral("Alt+S"), QStringLiteral("Start")},
        {P::MainWindow, {key(Qt::CTRL | Qt::Key_S)}, QStringLiteral("Strg+S"), QStringLiteral("Sampling speichern")},
        {P::MainWindow, {key(Qt::CTRL | Qt::Key_O)}, QStringLiteral("Strg+O"), QStringLiteral("Sampling laden")},
        {P::MainWindow, {key(Qt::CTRL | Qt::Key_P)}, QStringLiteral("Strg+P"), QStringLiteral("Anderen Port wählen")},
        {P::MainWindow, {key(Qt::CTRL | Qt::Key_R)}, QStringLiteral("Strg+R"), QStringLiteral("Wiederholen ein/aus")},
        {P::MainWindow, {key(Qt::CTRL | Qt::Key_D)}, QStringLiteral("Strg+D"), QStringLiteral("Protokolldekoder")},
        {P::MainWindow, {key(Qt::CTRL | Qt::Key_J)}, QStringLiteral("Strg+J"), QStringLiteral("Zum Trigger rollen")},
        {P::MainWindow,
         {key(Qt::CTRL | Qt::Key_Right), key(Qt::CTRL | Qt::Key_Left)},
         QStringLiteral("Strg+Rechts / Strg+Links"),
         QStringLiteral("Zur nächsten / vorigen Flanke des Kanals, auf dem zuletzt ein Marker gesetzt wurde")},
        {P::MainWindow, {key(Qt::CTRL | Qt::Key_H)}, QStringLiteral("Strg+H"), QStringLiteral("Aufnahmen")},
        {P::MainWindow,
         {key(Qt::ALT | Qt::Key_Left), key(Qt::ALT | Qt::Key_Right)},
         QStringLiteral("Alt+Links / Alt+Rechts"),
         QStringLiteral("Ältere / neuere Aufnahme zeigen")},
        {P::MainWindow, {key(Qt::Key_F1)}, QStringLiteral("F1"), QStringLiteral("Diese Liste")},
        {P::DecoderWindow,
         {QKeySequence(QKeySequence::Find)},
         QStringLiteral("Strg+F"),
         QStringLiteral("Tabelle durchsuchen")},
        {P::DecoderWindow,
         {key(Qt::Key_F3), key(Qt::SHIFT | Qt::Key_F3)},
         QStringLiteral("F3 / Umschalt+F3"),
         QStringLiteral("Nächster / voriger Treffer")},
        {P::DecoderWindow,
         {QKeySequence(QKeySequence::Save)},
         QStringLiteral("Strg+S"),
         QStringLiteral("Tabelle speichern")},
        {P::DecoderWindow,
         {QKeySequence(QKeySequence::Delete)},
         QStringLiteral("Entf (in der Liste der Dekoder im Einsatz)"),
         QStringLiteral("Gewählten Dekoder entfernen")},
        {P::DecoderWindow,
         {},
         QStringLiteral("Eingabe (im Filter)"),
         QStringLiteral("Den einzigen passenden Dekoder hinzufügen")},
        {P::DecoderWindow,
         {},
         QStringLiteral("Tab / Umschalt+Tab"),
         QStringLiteral("Zum nächsten / vorigen Bedienelement")},
        {P::DecoderWindow,
         {},
         QStringLiteral("Links / Rechts (in der Übersicht)"),
         QStringLiteral("Ansicht um ein Viertel ihrer Breite zurück / vor")},
        {P::DecoderWindow,
         {},
         QStringLiteral("Bild auf / Bild ab (in der Übersicht)"),
         QStringLiteral("Ansicht um ihre ganze Breite zurück / vor")},
        {P::ScrollBar,
         {},
         QStringLiteral("Rechts / Links, Bild auf / Bild ab"),
         QStringLiteral("Ein Sample zurück / vor")},
        {P::ScrollBar, {}, QStringLiteral("Pos1 / Ende"), QStringLiteral("Zum Anfang / Ende der Aufnahme")},
        {P::MaskField, {}, QStringLiteral("Esc"), QStringLiteral("Text wie beim Betreten des Felds")},
        {P::MaskField, {}, QStringLiteral("Eingabe"), QStringLiteral("Eingabe prüfen, im Feld bleiben")},
    };
}

} // namespace

// The reference stays valid until the program's static objects are destroyed, and the list behind
// it never changes, so callers may iterate it without a copy.
const std::vector<KeyLine>& KeyLines()
{
    // Built on the first call and not at program start; C++ makes this initialisation safe even if
    // two threads arrive together.
    static const std::vector<KeyLine> lines = MakeKeyLines();
    return lines;
}

QString KeyListHtml()
{
    QString html;
    // This sequence decides the order of the tables. A place left out here would lose its lines
    // from the box without any error.
    for (KeyPlace place : {KeyPlace::MainWindow, KeyPlace::DecoderWindow, KeyPlace::ScrollBar, KeyPlace::MaskField}) {
        QString rows;
        // Goes through the whole list once per place, so a place's lines need not be adjacent; for
        // MaskField it picks up just the Esc and Eingabe lines. The texts are escaped because they
        // land in rich text, and the two-argument arg fills both markers in one pass, so a percent
        // sign in a text is not taken for a marker.
        for (const KeyLine& line : KeyLines())
            if (line.place == place)
                rows += QStringLiteral("<tr><td style=\"padding-right: 12px\">%1</td><td>%2</td></tr>")
                            .arg(line.keysText.toHtmlEscaped(), line.what.toHtmlEscaped());
        // A place without lines gets neither heading nor empty table. The rows are markup already
        // and must not be escaped again.
        if (!rows.isEmpty())
            html += QStringLiteral("<p><b>%1</b></p><table>%2</table>").arg(PlaceTitle(place), rows);
    }
    return html;
}

} // namespace window
