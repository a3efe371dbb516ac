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
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    QRect blank = frame.adjusted(FrameReach, FrameReach, -FrameReach, -FrameReach);
    blank.setTop(std::max(blank.top(), label.bottom() + 2));
    return blank;
}

void FramedGroup::paintEvent(QPaintEvent* event)
{
    if (Blank().contains(event->region().boundingRect()))
        return;
    QGroupBox::paintEvent(event);
}

} // namespace platform
