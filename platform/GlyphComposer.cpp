// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/GlyphComposer.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Characters whose order or shape a left-to-right line could change.
bool MayReorderOrJoin(QChar c)
{
    // The default also catches combining marks and bidirectional control characters, which act on
    // their neighbours and cannot be placed alone.
    switch (c.direction()) {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON: return false;
    default: return true;
    }
}

struct PlacedGlyph {
    QRawFont font;
    quint32 glyph;
    QPointF position;
    bool operator==(const PlacedGlyph&) const = default;
};

// Flattens runs into single glyphs moved right by dx, so that a pair laid out as one run can equal
// two runs of one glyph each. QPointF compares with a small tolerance, which absorbs rounding from
// the added shift.
template <typename Pieces>
void AppendPlaced(QList<PlacedGlyph>& out, const Pieces& pieces, qreal dx)
{
    for (const auto& piece : pieces)
        for (qsizetype i = 0; i < piece.glyphs.size(); ++i)
            out.append({piece.font, piece.glyphs[i], piece.positions[i] + QPointF(dx, 0)});
}

} // namespace

std::shared_ptr<GlyphComposer> GlyphComposer::Shared(const QFont& font)
{
    // Keyed by text, not by QFont: no font may outlive the application in a static table.
    static QHash<QString, std::weak_ptr<GlyphComposer>> composers;
    // The table holds weak pointers, so a composer dies with its last user; its expired entry
    // stays and is refilled on the next request.
    std::weak_ptr<GlyphComposer>& entry = composers[font.key()];
    std::shared_ptr<GlyphComposer> composer = entry.lock();
    // The font itself is compared too, in case unequal fonts share a key. Users of the replaced
    // composer keep theirs.
    if (!composer || composer->Font() != font) {
        composer = std::make_shared<GlyphComposer>(font);
        entry = composer;
    }
    return composer;
}

GlyphComposer::GlyphComposer(const QFont& font) : font_(font)
{
    qreal width = 0;
    // The empty line gives the font's own ascent, the yardstick for each character and pair laid
    // out later.
    LaidOut(QString(), &width, &ascent_);
    fontHeight_ = QFontMetrics(font_).height();
}

QList<GlyphComposer::Piece> GlyphComposer::LaidOut(const QString& text, qreal* width, qreal* ascent) const
{
    // As a line edit lays out its text: one unbounded line, trailing spaces counted.
    QTextLayout layout(text, font_);
    QTextOption option = layout.textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    *width = line.naturalTextWidth();
    *ascent = line.ascent();
    QList<Piece> pieces;
    for (const QGlyphRun& run : line.glyphRuns())
        pieces.append({run.rawFont(), run.glyphIndexes(), run.positions()});
    return pieces;
}

// Refused characters are stored as well, with usable left false, so they are not examined twice.
// The reference points into the table and holds only until the next insertion.
const GlyphComposer::Character& GlyphComposer::CharacterOf(char16_t c)
{
    auto found = characters_.constFind(c);
    if (found != characters_.cend())
        return *found;
    Character character;
    const QChar ch(c);
    // A line edit shows control characters as spaces, but measures them as they are.
    const bool plain = c >= 0x20 && !ch.isSurrogate() && c != QChar::LineSeparator && c != QChar::ParagraphSeparator &&
                       !MayReorderOrJoin(ch);
    if (plain) {
        const QString alone(ch);
        qreal ascent = 0;
        character.pieces = LaidOut(alone, &character.advance, &ascent);
        const QRectF bounds = QFontMetricsF(font_).boundingRect(alone);
        character.top = bounds.top();
        character.bottom = bounds.top() + bounds.height();
        character.boundsHeight = QFontMetrics(font_).boundingRect(alone).height();
        // Glyph positions include the baseline, which lies at the line's ascent. A character that
        // changes the ascent, as a fallback font can, would sit at another height than its
        // neighbours.
        character.usable = ascent == ascent_;
    }
    return *characters_.insert(c, character);
}

std::optional<qreal> GlyphComposer::Kerning(char16_t first, char16_t second)
{
    // The order counts: 'A' then 'V' is 0x00410056, 'V' then 'A' is 0x00560041.
    const quint32 key = quint32(first) << 16 | second;
    auto found = pairs_.constFind(key);
    if (found != pairs_.cend())
        return *found;
    // Copies: looking up the second may grow the table under a reference to the first.
    const Character a = CharacterOf(first);
    const Character b = CharacterOf(second);
    qreal width = 0, ascent = 0;
    const QList<Piece> pair = LaidOut(QString(QChar(first)) + QChar(second), &width, &ascent);
    // A pair 15 wide whose halves advance 8 each has a kerning of -1.
    const qreal kerning = width - a.advance - b.advance;
    QList<PlacedGlyph> laid, composed;
    AppendPlaced(laid, pair, 0);
    AppendPlaced(composed, a.pieces, 0);
    AppendPlaced(composed, b.pieces, a.advance + kerning);
    std::optional<qreal> result;
    // A ligature or changed shape yields other glyphs than the halves, so the pair gets no
    // kerning. That refusal is cached like a number.
    if (laid == composed && ascent == ascent_)
        result = kerning;
    return *pairs_.insert(key, result);
}

// Walks the text with x as the pen position, moving it by the kerning before a character and by
// the advance after it. With advances of 8 and a kerning of -1 between the first two, three
// characters start at 0, 7 and 15 and the width is 23. An empty text gives no runs, width 0 and
// the font's own ascent and height.
std::optional<ComposedLine> GlyphComposer::Compose(const QString& text)
{
    ComposedLine line;
    line.ascent = ascent_;
    line.height = fontHeight_;
    QRawFont runFont;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    const auto endRun = [&] {
        if (glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(runFont);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        line.runs.append(run);
        glyphs.clear();
        positions.clear();
    };
    qreal x = 0;
    qreal top = 0, bottom = 0;
    char16_t previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const Character& character = CharacterOf(c);
        if (!character.usable)
            return std::nullopt;
        if (i > 0) {
            // Both characters are in the table by now, so Kerning inserts none there and the
            // reference above stays valid.
            const std::optional<qreal> kerning = Kerning(previous, c);
            if (!kerning)
                return std::nullopt;
            x += *kerning;
        }
        // The first character sets the box outright; merging it with the initial zeros would
        // stretch the union to the baseline.
        top = i == 0 ? character.top : std::min(top, character.top);
        bottom = i == 0 ? character.bottom : std::max(bottom, character.bottom);
        for (const Piece& piece : character.pieces) {
            // A run has a single font, so a change closes the one being gathered. On the first
            // piece there is nothing gathered and endRun does nothing.
            if (piece.font != runFont) {
                endRun();
                runFont = piece.font;
            }
            glyphs.append(piece.glyphs);
            for (const QPointF& position : piece.positions)
                positions.append(position + QPointF(x, 0));
        }
        x += character.advance;
        previous = c;
    }
    endRun();
    line.width = x;
    // A single character's box height is known exactly, so it can raise the line height; for
    // longer texts only the union is known.
    if (text.size() == 1) {
        line.height = std::max(fontHeight_, CharacterOf(previous).boundsHeight);
    } else if (text.size() > 1) {
        // The text's box lies within the union of its characters' boxes; where that union
        // still fits the font's height, the box cannot matter.
        if (int(std::floor(bottom - top + 0.5)) > fontHeight_)
            return std::nullopt;
    }
    return line;
}

} // namespace platform
