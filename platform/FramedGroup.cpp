// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FramedGroup.h"

#include <QPaintEvent>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace platform {

namespace {

// The frame line and its rounded, antialiased corners stay within this many pixels of its edge.
constexpr int FrameReach = 4;

} // namespace

FramedGroup::FramedGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect FramedGroup::Blank() const
{
    ensurePolished();
    if (kept_.style == style() && kept_.size == size() && kept_.title == title() && kept_.font == font())
        return kept_.blank;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    QRect blank = frame.adjusted(FrameReach, FrameReach, -FrameReach, -FrameReach);
    blank.setTop(std::max(blank.top(), label.bottom() + 2));
    kept_ = {size(), title(), font(), style(), blank};
    return blank;
}

bool FramedGroup::event(QEvent* event)
{
    // A new style sheet, here or above, reaches a shown group as a style change and one not
    // yet shown as its polish.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::Polish)
        kept_.style = nullptr;
    return QGroupBox::event(event);
}

void FramedGroup::paintEvent(QPaintEvent* event)
{
    if (Blank().contains(event->region().boundingRect()))
        return;
    QGroupBox::paintEvent(event);
}

} // namespace platform
