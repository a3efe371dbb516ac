// SPDX-License-Identifier: GPL-3.0-or-later
// Scroll-step floor: a window of the main window's size that repaints one ready picture of
// both drawing areas' size for every key.
#include "bench/window/Probe.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {

class Picture : public QWidget {
public:
    explicit Picture(QWidget* parent) : QWidget(parent), image_(1344, 332, QImage::Format_RGB32)
    {
        image_.fill(Qt::black);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(2, 64, 1344, 332);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), image_, event->rect());
    }

private:
    QImage image_;
};

class Window : public QWidget {
public:
    Window() : picture(new Picture(this)) { setFixedSize(1398, 425); }
    Picture* picture;

protected:
    void keyPressEvent(QKeyEvent*) override { picture->update(); }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int steps = argc > 1 ? std::atoi(argv[1]) : 1000;
    Window window;
    window.move(0, 450); // below the scrolled window, apart from it
    benchprobe::ShowAndWait(&window);
    benchprobe::ServeKeySteps(&window, window.picture, Qt::Key_Down, steps);
    return 0;
}
