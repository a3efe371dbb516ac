// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace platform {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QRect ScrollBar::SliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void ScrollBar::sliderChange(SliderChange change)
{
    // A whole repaint draws the groove's long translucent lines, which Qt blends on its thread
    // pool; a step only moves the slider. At an end the arrows may change their look as well.
    if (change != SliderValueChange || AtAnEnd() || shownAtAnEnd_ || shownSlider_.isEmpty()) {
        QScrollBar::sliderChange(change);
        return;
    }
    // The style draws the slider's shadow a little beyond its rectangle.
    constexpr int Shadow = 3;
    update(shownSlider_.adjusted(-Shadow, -Shadow, Shadow, Shadow));
    update(SliderRect().adjusted(-Shadow, -Shadow, Shadow, Shadow));
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    shownSlider_ = SliderRect();
    shownAtAnEnd_ = AtAnEnd();
}

} // namespace platform
