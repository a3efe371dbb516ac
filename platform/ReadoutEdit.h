// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only line edit for a read-out whose text changes on every step. A line edit lays out
// and shapes each new text, and lays it out again to paint it; this one, while nobody works in
// it, keeps its line control's layout empty (no echo) and draws the text from glyphs composed
// of characters laid out once, and a text it painted before comes back as a copy of those
// pixels. text(), textChanged and everything else of QLineEdit stay as they are. With the
// focus, a selection, an assistive tool listening, or a text the glyphs cannot reproduce
// exactly, it is a plain line edit again. Where QLineEdit puts its text is its own: for each
// look, the glyphs are first compared with a line edit set up alike, and a look where they
// differ stays a plain line edit.
// The field is opaque: it paints the window background under its rounded panel itself, so the
// widgets beneath it do not repaint with it. That is right where they show only that
// background there.
#pragma once

#include "platform/GlyphComposer.h"
#include "platform/PaintedPictures.h"

#include <QLineEdit>

#include <memory>
#include <optional>

namespace platform {

class ReadoutEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit ReadoutEdit(QWidget* parent = nullptr);

    // The text is drawn from composed glyphs, without the line control's layout.
    bool DrawsGlyphs() const { return glyphs_; }
    qsizetype KeptPictures() const { return pictures_.Size(); }

protected:
    // What a plain line edit set up as this field shows with its text, at the field's size.
    virtual QImage LineEditPicture() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Picks the way of drawing for the field's present state and text.
    void Reconsider();
    bool Idle() const;
    bool LooksPlain() const;
    // The text as glyphs, if they show it exactly as the line edit would.
    std::optional<ComposedLine> Composed();
    void UseGlyphs(bool glyphs);
    void DrawGlyphs(QPainter& painter, const ComposedLine& line);

    // What the panel's look depends on, found without building the style option.
    struct Look {
        QSize size;
        qreal ratio = 0;
        unsigned flags = 0;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        bool operator==(const Look&) const = default;
    };
    Look LookNow() const;
    // The panel over the background and the text's rectangle, drawn once per look.
    struct Panel {
        Look look;
        QImage picture;
        QRect area;
        std::optional<bool> likeLineEdit; // the glyphs show what the line edit shows
    };
    const Panel& PanelNow();
    bool LikeLineEdit(const ComposedLine& line);

    std::shared_ptr<GlyphComposer> composer_;
    bool glyphs_ = false;
    std::optional<ComposedLine> line_; // of the present text, once composed
    Panel panel_;
    // Of this look and font; a text among them is known to show as glyphs.
    PaintedPictures pictures_{64};
    // The line edit scrolls a text too long for it from where its last paint left it; after
    // glyphs were shown, that is the start, and it must be told so before it paints again.
    bool glyphsShownSinceOwnPaint_ = false;
    bool settingScroll_ = false;
};

} // namespace platform
