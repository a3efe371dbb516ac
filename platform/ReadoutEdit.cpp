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
    // A hidden field, as all are while the window is built, has no paints to spare; it lays out
    // its first texts as a line edit and starts on glyphs with a change once it is shown.
    return isVisible() && isReadOnly() && !hasFocus() && !hasSelectedText() && !QAccessible::isActive() && LooksPlain();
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
    Panel now{look, QImage(look.size * look.ratio, QImage::Format_RGB32), {}, {}};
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
        composer_ = GlyphComposer::Shared(font());
        pictures_.Clear();
    }
    std::optional<ComposedLine> line = composer_->Compose(text());
    if (line && qRound(line->width) + 1 > PanelNow().area.width() - 2 * HorizontalMargin)
        line.reset(); // scrolled by the line edit
    if (line && !LikeLineEdit(*line))
        line.reset();
    return line;
}

bool ReadoutEdit::LikeLineEdit(const ComposedLine& line)
{
    PanelNow();
    if (!panel_.likeLineEdit) {
        QImage ours = panel_.picture.copy();
        QPainter painter(&ours);
        DrawGlyphs(painter, line);
        painter.end();
        const QImage theirs = LineEditPicture();
        const QRect area(panel_.area.topLeft() * panel_.look.ratio, panel_.area.size() * panel_.look.ratio);
        panel_.likeLineEdit = theirs.size() == ours.size() && theirs.copy(area) == ours.copy(area);
    }
    return *panel_.likeLineEdit;
}

QImage ReadoutEdit::LineEditPicture() const
{
    QLineEdit plain;
    plain.setStyle(style());
    plain.setFont(font());
    plain.setPalette(palette());
    plain.setFrame(hasFrame());
    plain.setReadOnly(isReadOnly());
    plain.setEnabled(isEnabled());
    plain.resize(size());
    plain.setText(text());
    QImage picture(size() * devicePixelRatioF(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(palette().color(QPalette::Window));
    plain.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    return picture;
}

void ReadoutEdit::Reconsider()
{
    line_.reset();
    bool glyphs = false;
    if (Idle()) {
        // A picture kept of the text in this look and font shows it; it fitted then.
        if (composer_ && composer_->Font() == font() && panel_.look == LookNow() && pictures_.Contains(text())) {
            glyphs = true;
        } else {
            line_ = Composed();
            glyphs = line_.has_value();
        }
    }
    UseGlyphs(glyphs);
    // The line control asks for a repaint when its layout's text changes; that stays empty.
    if (glyphs_)
        update();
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
        if (pictures_.Draw(painter, rect(), shown)) {
            glyphsShownSinceOwnPaint_ = true;
            return;
        }
        if (!line_)
            line_ = Composed();
        if (line_) {
            painter.drawImage(0, 0, panel.picture);
            DrawGlyphs(painter, *line_);
            if (event->region().contains(rect()))
                pictures_.Keep(painter, rect(), shown);
            glyphsShownSinceOwnPaint_ = true;
            return;
        }
    }
    if (glyphs_ && !settingScroll_)
        // Set up otherwise since the text came; the line edit draws it from the next paint on.
        QTimer::singleShot(0, this, &ReadoutEdit::Reconsider);
    {
        QPainter background(this);
        background.fillRect(rect(), palette().window());
    }
    QLineEdit::paintEvent(event);
    glyphsShownSinceOwnPaint_ = false;
}

void ReadoutEdit::DrawGlyphs(QPainter& painter, const ComposedLine& line)
{
    // As QLineEdit::paintEvent places a text that fits, left and vertically centred.
    const QRect area = panel_.area;
    painter.save();
    painter.setClipRect(area);
    const int top = area.y() + (area.height() - line.height + 1) / 2;
    const QPointF origin(area.x() + HorizontalMargin, top - (qRound(line.ascent) - fontMetrics().ascent()));
    painter.setPen(palette().text().color());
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
