// SPDX-License-Identifier: GPL-3.0-or-later
// A style that draws a horizontal scroll bar from two pieces kept per look: the bar without its
// slider, and the slider with a column of groove either side. A step then costs two small blits.
#pragma once

#include <QHash>
#include <QImage>
#include <QProxyStyle>

class QStyleOptionSlider;

namespace platform {

class ScrollBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    // The slider's drawing reaches this many columns beyond its rectangle.
    static constexpr int SliderSpill = 1;

    // Draws through a fresh instance of the application's style.
    ScrollBarStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // Whether the bar last drawn is one whose pixels outside the slider and its spill do not depend
    // on the value, so that a move may repaint just the old and the new slider.
    bool LastDrawnMovesOnlyTheSlider() const { return lastDrawnMovesOnlySlider_; }
    // Where that drawing put the slider, if it moves only the slider.
    QRect LastDrawnSlider() const { return lastDrawnSlider_; }

private:
    // Everything in the option that the drawing depends on, except the slider's position.
    struct Look {
        QSize size;
        int state;
        int activeSubControls;
        int subControls;
        int minimum;
        int maximum;
        int pageStep;
        qint64 palette;
        int colourGroup;
        bool operator==(const Look&) const = default;
    };
    friend size_t qHash(const Look& look, size_t seed) noexcept
    {
        return qHashMulti(seed, look.size.width(), look.size.height(), look.state, look.activeSubControls,
                          look.subControls, look.minimum, look.maximum, look.pageStep, look.palette, look.colourGroup);
    }
    struct Pieces {
        QImage bare;   // the whole bar without a slider; empty if the pieces would not give the style's pixels
        QImage slider; // the slider and its spill, as the style draws it over the groove
        QSize sliderSize;
        int sliderTop = 0;
    };

    bool Eligible(const QStyleOptionSlider& option, const QPainter& painter) const;
    Pieces Cut(const QStyleOptionSlider& option, const QPainter& painter, const QWidget* widget) const;
    QImage Drawn(const QStyleOptionSlider& option, int value, const QPainter& like, const QWidget* widget) const;
    QRect SliderAt(const QStyleOptionSlider& option, int value, const QWidget* widget) const;

    mutable QHash<Look, Pieces> looks_;
    mutable bool lastDrawnMovesOnlySlider_ = false;
    mutable QRect lastDrawnSlider_;
};

} // namespace platform
