// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing area that shows an off-screen picture and reports press and wheel events.
#pragma once

#include "display/RingPicture.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace window {

class PaintBox : public QWidget {
    Q_OBJECT

public:
    // pictureSize may be smaller than the widget: the rest shows the window background.
    PaintBox(QSize pictureSize, QWidget* parent);

    // What the area shows, kept as a ring so the view can move sideways cheaply.
    display::RingPicture& Ring() { return picture_; }
    // The same as one image.
    QImage Picture() const { return picture_.Composed(); }
    // Brings the screen up to the picture: moves the pixels on screen as the picture moved and
    // repaints the columns drawn since, or all of it.
    void ShowChanges();
    // The tooltip for a point of the area; where it gives no text, the widget's own tooltip shows.
    void SetHint(std::function<QString(QPoint)> hint) { hint_ = std::move(hint); }

signals:
    void MousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // Whole wheel notches, positive away from the user.
    void WheelTurned(int notches);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    display::RingPicture picture_;
    int wheelRemainder_ = 0;
    std::function<QString(QPoint)> hint_;
};

} // namespace window
