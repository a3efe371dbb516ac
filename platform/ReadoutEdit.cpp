// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ReadoutEdit.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace platform {

namespace {

// QLineEdit keeps its text this far inside the contents rectangle.
constexpr int HorizontalMargin = 2;

constexpr Qt::Alignment PlainAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// How far a glyph's pixels may reach beyond its outline's box: antialiasing, a colour filter.
constexpr qreal GlyphReach = 3;

} // namespace

ReadoutEdit::ReadoutEdit(QWidget* parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(this, &QLineEdit::textChanged, this, &ReadoutEdit::Reconsider);
    connect(this, &QLineEdit::selectionChanged, this, &ReadoutEdit::Reconsider);
}

bool ReadoutEdit::LooksPlain() const
{
    const Qt::Alignment shown = QStyle::visualAlignment(layoutDirection(), alignment()) & ~Qt::AlignAbsolute;
    return shown == PlainAlignment && layoutDirection() == Qt::LeftToRight && textMargins().isNull() &&
           placeholderText().isEmpty() && actions().isEmpty() && !isClearButtonEnabled() && inputMask().isEmpty();
}

bool ReadoutEdit::Idle() const
{
    return isReadOnly() && !hasFocus() && !hasSelectedText() && !QAccessible::isActive() && LooksPlain();
}

ReadoutEdit::Look ReadoutEdit::LookNow() const
{
    // Everything of the widget's own state that QLineEdit::initStyleOption reads.
    const bool states[] = {isEnabled(),
                           hasFocus(),
                           underMouse(),
                           isActiveWindow(),
                           isReadOnly(),
                           hasFrame(),
                           isWindow(),
                           layoutDirection() == Qt::RightToLeft,
                           window()->testAttribute(Qt::WA_KeyboardFocusChange),
                           testAttribute(Qt::WA_Hover)};
    unsigned flags = 0;
    for (const bool state : states)
        flags = flags << 1 | (state ? 1u : 0u);
    return {size(), devicePixelRatioF(), flags, palette().cacheKey(), style()};
}

const ReadoutEdit::Panel& ReadoutEdit::PanelNow()
{
    const Look look = LookNow();
    if (panel_.look == look)
        return panel_;
    QStyleOptionFrame option;
    initStyleOption(&option);
    Panel now{look, QImage(look.size * look.ratio, QImage::Format_RGB32), {}};
    now.picture.setDevicePixelRatio(look.ratio);
    now.picture.fill(palette().color(QPalette::Window));
    QPainter painter(&now.picture);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.end();
    now.area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    panel_ = now;
    pictures_.Clear();
    return panel_;
}

std::optional<ComposedLine> ReadoutEdit::Composed()
{
    if (!composer_ || composer_->Font() != font()) {
        composer_.emplace(font());
        pictures_.Clear();
    }
    std::optional<ComposedLine> line = composer_->Compose(text());
    if (line && qRound(line->width) + 1 > PanelNow().area.width() - 2 * HorizontalMargin)
        line.reset(); // scrolled by the line edit
    return line;
}

void ReadoutEdit::Reconsider()
{
    // What the field shows now, if it drew it from glyphs in the look it still has.
    std::optional<ComposedLine> before;
    if (glyphs_ && line_ && LookNow() == paintedLook_)
        before = std::move(line_);
    line_.reset();
    bool glyphs = false;
    if (Idle()) {
        if (composer_ && composer_->Font() == font() && pictures_.Contains(text())) {
            glyphs = true;
        } else {
            line_ = Composed();
            glyphs = line_.has_value();
        }
    }
    const bool wereGlyphs = glyphs_;
    UseGlyphs(glyphs);
    if (!glyphs_)
        return;
    // The line control asks for a repaint when its layout's text changes; that stays empty.
    // Pixels outside the change keep what the last paint left, which is what a paint of the
    // new text puts there as well.
    const std::optional<QRect> changed =
        wereGlyphs && before && line_ ? ChangedArea(*before, *line_) : std::optional<QRect>(QRect());
    if (!changed)
        return;
    partialAsked_ = !changed->isEmpty();
    if (partialAsked_)
        update(*changed);
    else
        update();
}

std::optional<QRect> ReadoutEdit::ChangedArea(const ComposedLine& before, const ComposedLine& after) const
{
    if (before.height != after.height || before.ascent != after.ascent || before.runs.size() != 1 ||
        after.runs.size() != 1 || before.runs[0].rawFont() != after.runs[0].rawFont())
        return QRect();
    const QList<quint32> glyphsBefore = before.runs[0].glyphIndexes(), glyphsAfter = after.runs[0].glyphIndexes();
    const QList<QPointF> placesBefore = before.runs[0].positions(), placesAfter = after.runs[0].positions();
    qsizetype same = 0;
    while (same < glyphsBefore.size() && same < glyphsAfter.size() && glyphsBefore[same] == glyphsAfter[same] &&
           placesBefore[same] == placesAfter[same])
        ++same;
    if (same == glyphsBefore.size() && same == glyphsAfter.size())
        return std::nullopt;
    if (same == 0)
        return QRect();
    const QRawFont font = after.runs[0].rawFont();
    const QPointF origin = Origin(after);
    QRectF changed;
    const auto add = [&](const QList<quint32>& glyphs, const QList<QPointF>& places) {
        for (qsizetype i = same; i < glyphs.size(); ++i)
            changed |= font.boundingRect(glyphs[i]).translated(origin + places[i]);
    };
    add(glyphsBefore, placesBefore);
    add(glyphsAfter, placesAfter);
    const QRect area = changed.adjusted(-GlyphReach, -GlyphReach, GlyphReach, GlyphReach).toAlignedRect() & panel_.area;
    return area.isEmpty() ? std::nullopt : std::optional<QRect>(area);
}

void ReadoutEdit::UseGlyphs(bool glyphs)
{
    if (glyphs == glyphs_)
        return;
    glyphs_ = glyphs;
    if (!glyphs_ && glyphsShownSinceOwnPaint_) {
        // A paint of the empty layout leaves the line edit's scroll at the start, where the
        // glyphs had it.
        settingScroll_ = true;
        QImage scratch(size(), QImage::Format_ARGB32_Premultiplied);
        render(&scratch, QPoint(), QRegion(), QWidget::RenderFlags());
        settingScroll_ = false;
    }
    setEchoMode(glyphs_ ? QLineEdit::NoEcho : QLineEdit::Normal);
}

bool ReadoutEdit::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    // A style sheet's polish takes the attribute away again.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

void ReadoutEdit::paintEvent(QPaintEvent* event)
{
    if (glyphs_ && !settingScroll_ && LooksPlain()) {
        const Panel& panel = PanelNow();
        QPainter painter(this);
        const QString shown = text();
        paintedLook_ = panel.look;
        if (pictures_.Draw(painter, rect(), shown)) {
            glyphsShownSinceOwnPaint_ = true;
            return;
        }
        if (!line_)
            line_ = Composed();
        if (line_) {
            painter.drawImage(0, 0, panel.picture);
            DrawGlyphs(painter, *line_);
            // Outside a paint of the change only, the target holds this text's pixels already.
            if (partialAsked_ || event->region().contains(rect()))
                pictures_.Keep(painter, rect(), shown);
            partialAsked_ = false;
            glyphsShownSinceOwnPaint_ = true;
            return;
        }
    }
    if (glyphs_ && !settingScroll_)
        // Set up otherwise since the text came; the line edit draws it from the next paint on.
        QTimer::singleShot(0, this, &ReadoutEdit::Reconsider);
    paintedLook_ = {};
    partialAsked_ = false;
    {
        QPainter background(this);
        background.fillRect(rect(), palette().window());
    }
    QLineEdit::paintEvent(event);
    glyphsShownSinceOwnPaint_ = false;
}

QPointF ReadoutEdit::Origin(const ComposedLine& line) const
{
    // As QLineEdit::paintEvent places a text that fits, left and vertically centred.
    const QRect area = panel_.area;
    const int top = area.y() + (area.height() - line.height + 1) / 2;
    return {qreal(area.x() + HorizontalMargin), qreal(top - (qRound(line.ascent) - fontMetrics().ascent()))};
}

void ReadoutEdit::DrawGlyphs(QPainter& painter, const ComposedLine& line)
{
    painter.save();
    painter.setClipRect(panel_.area, Qt::IntersectClip);
    painter.setPen(palette().text().color());
    const QPointF origin = Origin(line);
    for (const QGlyphRun& run : line.runs)
        painter.drawGlyphRun(origin, run);
    painter.restore();
}

void ReadoutEdit::focusInEvent(QFocusEvent* event)
{
    // Before the line edit places the cursor from the click, it needs its layout back.
    Reconsider();
    QLineEdit::focusInEvent(event);
}

void ReadoutEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    Reconsider();
}

void ReadoutEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ReadOnlyChange: Reconsider(); break;
    default: break;
    }
}

void ReadoutEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    Reconsider();
}

} // namespace platform
