// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Shape.h"

#include <QPainter>

namespace platform {

Shape::Shape(QWidget* parent) : QWidget(parent) {}

void Shape::SetBrushColor(QColor colour)
{
    brush_ = colour;
    repaint();
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(brush_);
    // A circle in the middle of the box, inset by half the pen so the outline is not cut.
    const int side = qMin(width(), height()) - 2;
    painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}

} // namespace platform
