// SPDX-License-Identifier: GPL-3.0-or-later
// One line of text put together from characters laid out one at a time, so that a text made of
// characters seen before needs no shaping. Pairs of neighbours are laid out once as well: their
// kerning is kept, and a pair that shapes otherwise than its two halves is refused.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// The text as a QTextLayout of its own would place it, in layout coordinates (baseline y).
struct ComposedLine {
    QList<QGlyphRun> runs;
    qreal width = 0;  // natural width
    qreal ascent = 0; // of the line
    // The larger of the font's height and the text's bounding box height, as a line edit centres it.
    int height = 0;
};

class GlyphComposer {
public:
    explicit GlyphComposer(const QFont& font);

    // One composer for every user of the font, while any holds it: what one has laid out, the
    // others need not.
    static std::shared_ptr<GlyphComposer> Shared(const QFont& font);

    const QFont& Font() const { return font_; }

    // Nothing for a text whose layout could differ from the composition: tabs, control and
    // right-to-left characters, characters from a fallback font, or an unknown pair shaping.
    std::optional<ComposedLine> Compose(const QString& text);

private:
    struct Piece {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    struct Character {
        bool usable = false;
        QList<Piece> pieces;
        qreal advance = 0;
        qreal top = 0; // of its exact bounding box
        qreal bottom = 0;
        int boundsHeight = 0; // of the character alone, rounded as QFontMetrics does
    };

    const Character& CharacterOf(char16_t c);
    // The shift the second character gets beyond the first one's advance; nothing if the pair
    // shapes otherwise than the two characters alone.
    std::optional<qreal> Kerning(char16_t first, char16_t second);
    QList<Piece> LaidOut(const QString& text, qreal* width, qreal* ascent) const;

    QFont font_;
    qreal ascent_ = 0; // of an empty line
    int fontHeight_ = 0;
    QHash<char16_t, Character> characters_;
    QHash<quint32, std::optional<qreal>> pairs_;
};

} // namespace platform
