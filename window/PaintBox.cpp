// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/PaintBox.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <cstdlib>

namespace window {
namespace {

// Columns this close together repaint as one rectangle: copying the few between costs less than
// what Qt spends on each rectangle of a region, from the paint to the flush.
constexpr int BridgedGap = 32;

// drawn spans whole columns of the picture, so its rectangles run left to right.
QRegion Bridged(const QRegion& drawn)
{
    QRegion bridged;
    QRect run;
    for (const QRect& rect : drawn) {
        if (!run.isNull() && rect.left() - run.right() <= BridgedGap) {
            run = run.united(rect);
            continue;
        }
        if (!run.isNull())
            bridged += run;
        run = rect;
    }
    return bridged + run;
}

} // namespace

PaintBox::PaintBox(QSize pictureSize, QWidget* parent) : QWidget(parent), picture_(pictureSize)
{
    // Every pixel is painted here, so Qt need not paint the window's background underneath first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::ShowChanges()
{
    const display::RingPicture::Change change = picture_.TakeChange();
    const QRect area(QPoint(0, 0), picture_.Size());
    if (change.whole || std::abs(change.moved) >= area.width()) {
        update(area);
        return;
    }
    // Qt moves the pixels in the window's backing store, on X on the server: far cheaper than
    // painting the picture again. It repaints the columns left uncovered itself.
    if (change.moved != 0)
        scroll(-change.moved, 0, area);
    if (!change.drawn.isEmpty())
        update(Bridged(change.drawn));
}

bool PaintBox::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && hint_) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const QString text = hint_(help->pos()); !text.isEmpty()) {
            QToolTip::showText(help->globalPos(), text, this);
            return true;
        }
    }
    return QWidget::event(event);
}

void PaintBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area(QPoint(0, 0), picture_.Size());
    for (const QRect& dirty : event->region()) {
        // Under a clip of many rectangles the raster engine blends span by span and hands tall
        // spans to its thread pool; one rectangle at a time it copies.
        painter.setClipRect(dirty);
        picture_.Paint(painter, dirty & area);
        // Beyond the picture (the analog area's last column) the window background shows.
        if (!area.contains(dirty))
            for (const QRect& rest : QRegion(dirty).subtracted(area))
                painter.fillRect(rest, palette().window());
    }
}

void PaintBox::mousePressEvent(QMouseEvent* event)
{
    emit MousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void PaintBox::wheelEvent(QWheelEvent* event)
{
    // High-resolution wheels send fractions of a notch (120 units); keep the rest.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    if (notches != 0)
        emit WheelTurned(notches);
    event->accept();
}

} // namespace window
