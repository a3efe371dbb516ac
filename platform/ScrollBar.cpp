// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScrollBar.h"

#include "platform/ScrollBarStyle.h"

#include <QPaintEvent>
#include <QStyleOptionSlider>

namespace platform {

namespace {

// Keys and the wheel only move the value, and a paint keeps the look it finds. Anything else, such
// as hovering, pressing, focus, activation, palette or size, may change the look, and Qt's own
// repaints for it may cover only part of the bar.
bool KeepsTheLook(QEvent::Type type)
{
    return type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::Wheel || type == QEvent::Paint;
}

} // namespace

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), style_(new ScrollBarStyle)
{
    style_->setParent(this);
    setStyle(style_);
}

QRect ScrollBar::SliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

bool ScrollBar::event(QEvent* event)
{
    if (!KeepsTheLook(event->type()))
        oneLook_ = false;
    return QScrollBar::event(event);
}

void ScrollBar::sliderChange(SliderChange change)
{
    if (change != SliderValueChange || !oneLook_ || !shownBetween_ || !Between() || style() != style_ ||
        !style_->LastDrawnMovesOnlyTheSlider()) {
        QScrollBar::sliderChange(change); // the whole bar
        return;
    }
    const QRect slider = SliderRect();
    if (slider == shownSlider_)
        return; // a step of less than a pixel: the same pixels
    constexpr int Spill = ScrollBarStyle::SliderSpill;
    const QRect before = shownSlider_.adjusted(-Spill, 0, Spill, 0), after = slider.adjusted(-Spill, 0, Spill, 0);
    if (before.intersects(after)) {
        update(before | after);
    } else {
        update(before);
        update(after);
    }
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    shownSlider_ = style_->LastDrawnSlider();
    shownBetween_ = Between();
    if (event->rect() == rect() && event->region().rectCount() == 1)
        oneLook_ = true;
}

} // namespace platform
