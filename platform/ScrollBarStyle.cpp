// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScrollBarStyle.h"

#include "platform/PaintTarget.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionSlider>

#include <cstring>

namespace platform {

namespace {

// Hovering and pressing make a handful of looks; many more mean the bar is not used as a scroll bar.
constexpr qsizetype MostLooks = 32;

// The one style whose scroll bar the tests have drawn at every value and in every state a user can
// bring it into, comparing with the style's own drawing.
constexpr const char* ProvenStyle = "QFusionStyle";

bool SolidPalette(const QPalette& palette)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        if (role != QPalette::NoRole &&
            palette.brush(static_cast<QPalette::ColorRole>(role)).style() != Qt::SolidPattern)
            return false;
    return true;
}

bool Opaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// An opaque picture lands unchanged on these; another format would round the style's colours
// differently from a copy of them.
bool TakesAnExactCopy(const QPainter& painter)
{
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    return target && target->devType() == QInternal::Image && TakesOpaqueRgb32(*static_cast<const QImage*>(target));
}

} // namespace

ScrollBarStyle::ScrollBarStyle() : QProxyStyle(QApplication::style()->name()) {}

bool ScrollBarStyle::Eligible(const QStyleOptionSlider& option, const QPainter& painter) const
{
    return std::strcmp(baseStyle()->metaObject()->className(), ProvenStyle) == 0 &&
           option.orientation == Qt::Horizontal && !option.upsideDown && option.direction == Qt::LeftToRight &&
           option.maximum - option.minimum >= 2 && painter.transform().isIdentity() && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.device()->devicePixelRatio() == 1.0 && TakesAnExactCopy(painter);
}

QRect ScrollBarStyle::SliderAt(const QStyleOptionSlider& option, int value, const QWidget* widget) const
{
    QStyleOptionSlider at = option;
    at.rect.moveTopLeft({0, 0});
    at.sliderPosition = at.sliderValue = value;
    return QProxyStyle::subControlRect(CC_ScrollBar, &at, SC_ScrollBarSlider, widget);
}

QImage ScrollBarStyle::Drawn(const QStyleOptionSlider& option, int value, const QPainter& like,
                             const QWidget* widget) const
{
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(like.pen());
    painter.setBrush(like.brush());
    painter.setBackground(like.background());
    painter.setFont(like.font());
    painter.setRenderHints(like.renderHints());
    QStyleOptionSlider at = option;
    at.rect.moveTopLeft({0, 0});
    at.sliderPosition = at.sliderValue = value;
    QProxyStyle::drawComplexControl(CC_ScrollBar, &at, &painter, widget);
    return image;
}

ScrollBarStyle::Pieces ScrollBarStyle::Cut(const QStyleOptionSlider& option, const QPainter& painter,
                                           const QWidget* widget) const
{
    // The slider nearest each end without reaching it, so the arrows look as they do between.
    const int left = option.minimum + 1, right = option.maximum - 1;
    const QRect atLeft = SliderAt(option, left, widget), atRight = SliderAt(option, right, widget);
    const int width = option.rect.width();
    const int split = atLeft.right() + 1 + SliderSpill; // first column right of the left slider's spill
    if (atLeft.size() != atRight.size() || atLeft.top() != atRight.top() || atLeft.left() - SliderSpill < 0 ||
        atRight.right() + SliderSpill >= width || split > atRight.left() - SliderSpill || !SolidPalette(option.palette))
        return {};

    const QImage drawnLeft = Drawn(option, left, painter, widget);
    const QImage drawnRight = Drawn(option, right, painter, widget);
    if (!Opaque(drawnLeft) || !Opaque(drawnRight))
        return {};
    Pieces pieces;
    pieces.sliderSize = atLeft.size();
    pieces.sliderTop = atLeft.top();
    pieces.slider =
        drawnLeft.copy(atLeft.left() - SliderSpill, 0, atLeft.width() + 2 * SliderSpill, option.rect.height());
    pieces.bare = drawnRight;
    {
        QPainter bare(&pieces.bare);
        bare.setCompositionMode(QPainter::CompositionMode_Source);
        bare.drawImage(QPoint(split, 0), drawnLeft, QRect(split, 0, width - split, option.rect.height()));
    }

    // The pieces stand for the style only if they give its pixels, here at both ends of the travel
    // and in the middle.
    const auto composed = [&](int value) {
        QImage image = pieces.bare;
        QPainter onto(&image);
        onto.drawImage(QPoint(SliderAt(option, value, widget).left() - SliderSpill, 0), pieces.slider);
        onto.end();
        return image;
    };
    const int middle = left + (right - left) / 2;
    if (composed(left) != drawnLeft || composed(right) != drawnRight ||
        composed(middle) != Drawn(option, middle, painter, widget))
        return {};
    // Opaque, so nothing is lost; an opaque picture is copied where one with alpha would be blended.
    pieces.bare.convertTo(QImage::Format_RGB32);
    pieces.slider.convertTo(QImage::Format_RGB32);
    return pieces;
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || !Eligible(*bar, *painter)) {
        if (control == CC_ScrollBar)
            lastDrawnMovesOnlySlider_ = false;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const int value = bar->sliderPosition;
    const QRect slider = SliderAt(*bar, value, widget);
    lastDrawnSlider_ = slider;
    // At an end the arrow there may be drawn as disabled; the pieces hold only the look between. So
    // they are cut when a paint between first needs them, not for the first picture, at the start.
    if (value <= bar->minimum || value >= bar->maximum) {
        lastDrawnMovesOnlySlider_ = false;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const Look look{bar->rect.size(),
                    static_cast<int>(bar->state),
                    static_cast<int>(bar->activeSubControls),
                    static_cast<int>(bar->subControls),
                    bar->minimum,
                    bar->maximum,
                    bar->pageStep,
                    bar->palette.cacheKey(),
                    static_cast<int>(bar->palette.currentColorGroup())};
    auto found = looks_.constFind(look);
    if (found == looks_.cend()) {
        if (looks_.size() >= MostLooks)
            looks_.clear();
        found = looks_.insert(look, Cut(*bar, *painter, widget));
    }
    const Pieces& pieces = *found;
    lastDrawnMovesOnlySlider_ = !pieces.bare.isNull();
    if (pieces.bare.isNull() || value != bar->sliderValue || slider.size() != pieces.sliderSize ||
        slider.top() != pieces.sliderTop) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPoint origin = bar->rect.topLeft();
    painter->drawImage(origin, pieces.bare);
    painter->drawImage(origin + QPoint(slider.left() - SliderSpill, 0), pieces.slider);
}

} // namespace platform
