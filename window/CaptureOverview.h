// SPDX-License-Identifier: GPL-3.0-or-later
// The decoder window's overview: all samples of every channel in one thin picture with the view's
// range framed. A click or a drag puts the view's middle there; the arrow keys move it.
#pragma once

#include "capture/ShownCapture.h"

#include <QImage>
#include <QWidget>

namespace window {

class CaptureOverview : public QWidget {
    Q_OBJECT

public:
    CaptureOverview(capture::ShownCapture& shown, int width, QWidget* parent = nullptr);

    const QImage& Picture() const { return Drawn; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Follow(capture::ShownCapture::Changes what);
    void MoveViewTo(int x);

    capture::ShownCapture& Capture;
    QImage Drawn;
};

} // namespace window
