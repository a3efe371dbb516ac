// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FramedPanel.h"

#include <QPaintEvent>

namespace platform {

FramedPanel::FramedPanel(QWidget* parent) : QFrame(parent) {}

void FramedPanel::paintEvent(QPaintEvent* event)
{
    // A frame has no background of its own: all it draws lies outside its contents.
    if (contentsRect().contains(event->region().boundingRect()))
        return;
    QFrame::paintEvent(event);
}

} // namespace platform
