// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing area that shows an off-screen picture and reports press and wheel events.
#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

class PaintBox : public QWidget {
    Q_OBJECT

public:
    // pictureSize may be smaller than the widget: the rest shows the window background.
    PaintBox(QSize pictureSize, QWidget* parent);

    QImage& Picture() { return picture_; }
    const QImage& Picture() const { return picture_; }

signals:
    void MousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // Whole wheel notches, positive away from the user.
    void WheelTurned(int notches);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage picture_;
    int wheelRemainder_ = 0;
};

} // namespace platform
