/*
 * Shows an off-screen picture that listeners may redraw before each paint, and passes mouse
 * presses and whole wheel notches on as signals.
 */
#include "platform/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace platform {

PaintBox::PaintBox(QSize pictureSize, QWidget* parent) : QWidget(parent), picture_(pictureSize, QImage::Format_RGB32)
{
    picture_.fill(Qt::black);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PaintBox::paintEvent(QPaintEvent*)
{
    // Comes before the copy, so what a directly connected slot draws appears in this paint.
    emit Painting();
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void PaintBox::mousePressEvent(QMouseEvent* event)
{
    emit MousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void PaintBox::wheelEvent(QWheelEvent* event)
{
    // High-resolution wheels send fractions of a notch (120 units); keep the rest.
    wheelRemainder_ += event->angleDelta().y();
    // Division truncates toward zero: 80 and 80 give one notch and keep 40.
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    if (notches != 0)
        emit WheelTurned(notches);
    event->accept();
}

} // namespace platform
